// Device contexts, bitmaps, brushes, text and rectangle helpers: the GDI
// operations the programs call, drawn with cairo and pango.
#pragma once

#include <cstddef>

#include "types.h"

// Raster operations (only the ones drawn without a pattern or a destination).
#define SRCCOPY 0x00CC0020u
// This and WHITENESS fill the destination rectangle with a constant colour, so the result depends
// on no source pixels.
#define BLACKNESS 0x00000042u
#define WHITENESS 0x00FF0062u

// System colours, classic values (GetSysColor).
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_DESKTOP COLOR_BACKGROUND
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define COLOR_HIGHLIGHT 13
#define COLOR_HIGHLIGHTTEXT 14
#define COLOR_BTNFACE 15
#define COLOR_3DFACE COLOR_BTNFACE
#define COLOR_BTNSHADOW 16
#define COLOR_3DSHADOW COLOR_BTNSHADOW
#define COLOR_GRAYTEXT 17
#define COLOR_BTNTEXT 18
#define COLOR_INACTIVECAPTIONTEXT 19
#define COLOR_BTNHIGHLIGHT 20
#define COLOR_BTNHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHIGHLIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DHILIGHT COLOR_BTNHIGHLIGHT
#define COLOR_3DDKSHADOW 21
#define COLOR_3DLIGHT 22
#define COLOR_INFOTEXT 23
#define COLOR_INFOBK 24
// Index 25 has no name here, so a table indexed by these constants needs a slot for the gap: 31
// entries up to COLOR_MENUBAR.
#define COLOR_HOTLIGHT 26
#define COLOR_GRADIENTACTIVECAPTION 27
#define COLOR_GRADIENTINACTIVECAPTION 28
#define COLOR_MENUHILIGHT 29
#define COLOR_MENUBAR 30

// Stock objects (GetStockObject).
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
// A brush that paints nothing; it is a real object, distinct from a null handle.
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17

// Object types (GetObjectType).
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_MEMDC 10

// Background modes.
#define TRANSPARENT 1
// With TRANSPARENT, text leaves the pixels between its strokes alone; with OPAQUE they are filled
// with the colour from SetBkColor.
#define OPAQUE 2

// No RGB colour equals this, since a COLORREF keeps its top byte zero: white is 0x00FFFFFF.
#define CLR_INVALID 0xFFFFFFFFu
// The cast through LONG_PTR sets every bit of the pointer. The value is not null, so a null check
// alone does not catch it.
#define HGDI_ERROR ((HGDIOBJ)(LONG_PTR)-1)

// GetDeviceCaps indices.
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define VREFRESH 116

// DrawTextW formats.
#define DT_TOP 0x00000000u
// DT_LEFT and DT_TOP are zero and cannot be tested with &; they apply when the centre, right or
// bottom bits are absent.
#define DT_LEFT 0x00000000u
#define DT_CENTER 0x00000001u
#define DT_RIGHT 0x00000002u
// Vertical centring and DT_BOTTOM take effect only together with DT_SINGLELINE.
#define DT_VCENTER 0x00000004u
#define DT_BOTTOM 0x00000008u
#define DT_WORDBREAK 0x00000010u
#define DT_SINGLELINE 0x00000020u
#define DT_EXPANDTABS 0x00000040u
#define DT_NOCLIP 0x00000100u
// Measures instead of drawing: the rectangle is adjusted to the text's extent.
#define DT_CALCRECT 0x00000400u
#define DT_NOPREFIX 0x00000800u
#define DT_END_ELLIPSIS 0x00008000u

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  // Bytes per row, padding included; step from row to row by this rather than by a value computed
  // from the width.
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  LPVOID bmBits;
};

// Device contexts.
HDC CreateCompatibleDC(HDC dc);
BOOL DeleteDC(HDC dc);
// Returns the object it replaces. Callers keep that and select it back before deleting their own
// object or the context, so that nothing is deleted while still selected.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
// Like the other setters of this group, returns the previous value, which lets a caller restore
// the context afterwards.
COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int GetDeviceCaps(HDC dc, int index);

// Objects.
BOOL DeleteObject(HGDIOBJ object);
// Stock objects are shared and need no DeleteObject.
HGDIOBJ GetStockObject(int index);
DWORD GetObjectType(HGDIOBJ object);
int GetObjectW(HANDLE object, int size, LPVOID out);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HBITMAP LoadBitmapW(HINSTANCE instance, LPCWSTR name);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
// The brush belongs to the system, unlike one from CreateSolidBrush, which its caller must delete.
HBRUSH GetSysColorBrush(int index);
DWORD GetSysColor(int index);

// Drawing.
int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
// One width and height serve both sides, so pixels are copied without scaling.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int src_x, int src_y, DWORD rop);
COLORREF GetPixel(HDC dc, int x, int y);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
// A length of -1 means the text is zero-terminated.
int DrawTextW(HDC dc, LPCWSTR text, int length, LPRECT rect, UINT format);

// Rectangles.
BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom);
BOOL SetRectEmpty(LPRECT rect);
BOOL CopyRect(LPRECT dst, const RECT* src);
// Each side moves by the amount, so the width grows by 2 * dx; negative values shrink the
// rectangle.
BOOL InflateRect(LPRECT rect, int dx, int dy);
BOOL OffsetRect(LPRECT rect, int dx, int dy);
// Rectangles that share only an edge do not intersect: 0..10 and 10..20 give an empty result and
// FALSE.
BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b);
BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b);
// The right and bottom edges lie outside: a rectangle from (0,0) to (10,10) holds (9,9) but not
// (10,10).
BOOL PtInRect(const RECT* rect, POINT pt);
BOOL IsRectEmpty(const RECT* rect);
BOOL EqualRect(const RECT* a, const RECT* b);

namespace platform {
// Live GDI objects (bitmaps, brushes, pens, fonts a program created and has
// not deleted; stock objects do not count) and live device contexts, so that
// tests can see leaks.
size_t gdi_object_count();
size_t gdi_dc_count();
}  // namespace platform
