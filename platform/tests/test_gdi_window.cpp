// GDI on real windows: class backgrounds, a double-buffered paint, and what
// GetPixel on a window DC reads back.
#include <platform/gdi.h>

#include "user_test_support.h"
#include "window_class.h"

namespace {

// RDW_UPDATENOW has WM_PAINT handled before RedrawWindow returns, so pixels can be read right
// after it without a message loop. RDW_ERASE makes BeginPaint send WM_ERASEBKGND, where the class
// brush is applied.
constexpr UINT kFlags = RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW;

COLORREF shown(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

// A 2 x 2 tile: red, green / blue, white.
HBITMAP make_tile() {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP b = CreateCompatibleBitmap(dc, 2, 2);
  HGDIOBJ old = SelectObject(dc, b);
  SetPixel(dc, 0, 0, RGB(255, 0, 0));
  SetPixel(dc, 1, 0, RGB(0, 255, 0));
  SetPixel(dc, 0, 1, RGB(0, 0, 255));
  SetPixel(dc, 1, 1, RGB(255, 255, 255));
  // The bitmap leaves the DC before the DC goes, so the caller gets one that no DC holds, and must
  // delete it.
  SelectObject(dc, old);
  DeleteDC(dc);
  return b;
}

class GdiWindow : public user_test::UserTest {};

TEST_F(GdiWindow, ClassBackgroundsFillTheClientArea) {
  HWND h = make_window(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // A class brush may be a system colour index plus one instead of a handle; the one keeps index 0
  // apart from a null brush.
  SetClassLongPtrW(h, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_BACKGROUND + 1));
  RedrawWindow(h, nullptr, nullptr, kFlags);
  EXPECT_EQ(shown(h, 10, 10), GetSysColor(COLOR_BACKGROUND));

  // A texture as the class background tiles from the client area's corner.
  HBITMAP tile = make_tile();
  HBRUSH texture = CreatePatternBrush(tile);
  // The tile goes before the brush first paints, so the checks below also need the brush to work
  // without it.
  DeleteObject(tile);
  SetClassLongPtrW(h, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(texture));
  RedrawWindow(h, nullptr, nullptr, kFlags);
  EXPECT_EQ(shown(h, 0, 0), RGB(255, 0, 0));
  // The parity of each coordinate picks the tile's pixel: (11, 20) is odd, even and lands on (1,
  // 0), green; (30, 41) lands on (0, 1), blue.
  EXPECT_EQ(shown(h, 11, 20), RGB(0, 255, 0));
  EXPECT_EQ(shown(h, 30, 41), RGB(0, 0, 255));
  EXPECT_EQ(shown(h, 31, 41), RGB(255, 255, 255));
  // Class data is shared by the windows of the class, so the texture is taken out of it before
  // being deleted.
  SetClassLongPtrW(h, GCLP_HBRBACKGROUND, static_cast<LONG_PTR>(COLOR_WINDOW + 1));
  EXPECT_TRUE(DeleteObject(texture));
}

// Composes the client area in memory: the background brush, a red square,
// then one copy to the window.
LRESULT CALLBACK buffered_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Nonzero means "already erased": the class brush stays out, and the copy in WM_PAINT covers the
  // whole client area.
  if (m == WM_ERASEBKGND) return 1;
  if (m != WM_PAINT) return DefWindowProcW(h, m, wp, lp);
  RECT rc;
  GetClientRect(h, &rc);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, rc.right, rc.bottom);
  HGDIOBJ old = SelectObject(mem, bmp);
  HBRUSH background = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
  FillRect(mem, &rc, background);
  DeleteObject(background);
  // FillRect leaves out the right and bottom edges, so red covers 20 to 39 and (40, 40) is
  // background again.
  RECT square{20, 20, 40, 40};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(mem, &square, red);
  DeleteObject(red);
  BitBlt(dc, 0, 0, rc.right, rc.bottom, mem, 0, 0, SRCCOPY);
  // A bitmap still selected into a DC cannot be deleted, so the old one goes back first.
  SelectObject(mem, old);
  EndPaint(h, &ps);
  DeleteDC(mem);
  DeleteObject(bmp);
  return 0;
}

TEST_F(GdiWindow, DoubleBufferedPaintReachesTheWindowWithoutLeaks) {
  static bool registered = test_support::register_window_class(u"GdiBuffered", buffered_proc) != 0;
  ASSERT_TRUE(registered);
  HWND h = CreateWindowExW(0, u"GdiBuffered", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  made_.push_back(h);
  // Counted once the window exists, so that the repaints alone are measured: one object leaked per
  // paint would show as a difference of 3.
  size_t objects = platform::gdi_object_count(), dcs = platform::gdi_dc_count();
  for (int i = 0; i < 3; ++i) RedrawWindow(h, nullptr, nullptr, kFlags);
  EXPECT_EQ(platform::gdi_object_count(), objects);
  EXPECT_EQ(platform::gdi_dc_count(), dcs);
  EXPECT_EQ(shown(h, 5, 5), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(shown(h, 20, 20), RGB(255, 0, 0));
  EXPECT_EQ(shown(h, 40, 40), GetSysColor(COLOR_BACKGROUND));
  EXPECT_EQ(shown(h, 199, 99), GetSysColor(COLOR_BACKGROUND));
  // A popup without a border has a 200 x 100 client area: x = 199 is the last column, and 200 lies
  // outside.
  EXPECT_EQ(shown(h, 200, 99), CLR_INVALID);
}

TEST_F(GdiWindow, ScreenDcReportsTheScreen) {
  HDC screen = GetDC(nullptr);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, VERTRES), GetSystemMetrics(SM_CYSCREEN));
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  EXPECT_GT(GetDeviceCaps(screen, VREFRESH), 0);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
}

}  // namespace
