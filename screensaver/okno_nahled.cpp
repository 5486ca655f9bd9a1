/*
 * Shows a still picture with a caption inside a window supplied by the caller. Creation sizes a
 * child window to that parent and loads the bitmap once; painting then draws from the kept bitmap.
 * Destruction frees it and posts the quit message that ends the thread's message loop.
 */
#include "okno_nahled.h"

#include <platform/gdi.h>

#include "aplikace.h"
#include "frame/fit_rect.h"
#include "frame/startup.h"

CWndClassInfo& OknoNahled::GetWndClassInfo() {
  static CWndClassInfo wc = frame::main_window_class(Aplikace::kTridaNahled, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0,
                                                     GetSysColorBrush(COLOR_BTNFACE), 0, StartWindowProc);
  return wc;
}

void OknoNahled::Vytvor(HWND rodic) {
  RECT rect;
  ::GetClientRect(rodic, &rect);
  // The class name also serves as the window's title.
  if (!Create(rodic, rect, Aplikace::kTridaNahled, WS_CHILD, WS_EX_TOPMOST)) AtlThrowLastWin32();
  m_obrazek.reset(Gdiplus::Bitmap::FromResource(_AtlBaseModule.GetModuleInstance(), MAKEINTRESOURCEW(IDB_NAHLED)));
  ShowWindow(SW_SHOW);
}

LRESULT OknoNahled::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  PostQuitMessage(0);
  handled = FALSE;
  return 0;
}

LRESULT OknoNahled::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  RECT client;
  GetClientRect(&client);
  if (m_obrazek) {
    // This scope destroys the Graphics before GDI draws the text, since the two must not use one
    // device context at the same time.
    Gdiplus::Graphics graphics(dc);
    const UINT w = m_obrazek->GetWidth(), h = m_obrazek->GetHeight();
    frame::FitRect r = frame::fit_rect(static_cast<UINT>(client.right), static_cast<UINT>(client.bottom), w, h,
                                       frame::FitPlacement::Centred);
    Gdiplus::Rect dest(static_cast<INT>(r.x), static_cast<INT>(r.y), static_cast<INT>(r.width),
                       static_cast<INT>(r.height));
    graphics.DrawImage(m_obrazek.get(), dest, 0, 0, static_cast<INT>(w), static_cast<INT>(h), Gdiplus::UnitPixel);
  }
  // A COLORREF is 0x00BBGGRR: red 255, green 255, blue 32.
  SetTextColor(dc, 0x0020FFFF);
  SetBkMode(dc, TRANSPARENT);
  client.top += 6;
  DrawTextW(dc, u"Screensaver", -1, &client, DT_SINGLELINE | DT_CENTER);
  EndPaint(&ps);
  return 0;
}
