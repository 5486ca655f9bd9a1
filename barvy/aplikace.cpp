/*
 * Menu commands and clicks change one 32-bit bitmap, m_vzorek, and then force an erase and
 * repaint, so the texture brush set on the window class shows through wherever the bitmap's alpha
 * is below 255. The stripe and gradient commands replace the bitmap through NovyVzorek; the colour
 * dialog and clicks only rewrite its alpha through OznacitBarvu. GDI+ has to be running for as
 * long as a bitmap exists, which PreMessageLoop and PostMessageLoop see to.
 */
#include "aplikace.h"

#include <algorithm>

#include <platform/commdlg.h>

#include "barvy/samples.h"
#include "frame/pixels.h"
#include "frame/startup.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // No class brush: the texture brush replaces it once the window exists.
  static CWndClassInfo wc = frame::main_window_class(u"BarvyDemo", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA, nullptr,
                                                     IDR_MENU, StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  std::copy(std::begin(barvy::kInitialCustomColours), std::end(barvy::kInitialCustomColours), m_vlastniBarvy);
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 600, 400};
  if (!Create(nullptr, rect, m_titulek, WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX)) return E_HANDLE;
  m_pozadi = frame::load_pattern_brush(IDB_TEXTURA);
  if (m_pozadi) SetClassLongW(m_hWnd, GCL_HBRBACKGROUND, static_cast<LONG>(reinterpret_cast<LONG_PTR>(m_pozadi)));
  CenterWindow();
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  // The bitmap belongs to GDI+, so it has to go before the library is stopped; left to the
  // destructor, it would be freed too late.
  m_vzorek.reset();
  if (m_pozadi) DeleteObject(m_pozadi);
  m_pozadi = nullptr;
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

bool Aplikace::NovyVzorek() {
  m_vzorek.reset();
  RECT client;
  GetClientRect(&client);
  auto vzorek = std::make_unique<Gdiplus::Bitmap>(static_cast<INT>(client.right), static_cast<INT>(client.bottom),
                                                  PixelFormat32bppARGB);
  // The constructor reports failure only through its status, as for a client area of zero width.
  // The old sample is already gone by then, so the window falls back to the bare texture.
  if (vzorek->GetLastStatus() != Gdiplus::Ok) return false;
  m_vzorek = std::move(vzorek);
  return true;
}

void Aplikace::OznacitBarvu(COLORREF barva, bool ponechat) {
  if (m_vzorek && frame::edit_pixels(*m_vzorek, PixelFormat32bppARGB, [&](Gdiplus::BitmapData& data) {
        barvy::mark_colour(data, barva, ponechat);
      }))
    Prekreslit();
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_vzorek) {
    handled = FALSE;
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    // The inner block ends both GDI+ objects before EndPaint takes back the DC they draw on.
    Gdiplus::Graphics graphics(dc);
    Gdiplus::CachedBitmap cached(m_vzorek.get(), &graphics);
    graphics.DrawCachedBitmap(&cached, 0, 0);
  }
  EndPaint(&ps);
  return 0;
}

LRESULT Aplikace::OnZakladni(WORD, WORD, HWND, BOOL&) {
  if (NovyVzorek()) {
    Gdiplus::Graphics graphics(m_vzorek.get());
    // A client area 594 wide gives stripes of 74, which cover 592 columns; the last two keep alpha
    // 0.
    const INT s = barvy::stripe_width(static_cast<INT>(m_vzorek->GetWidth()));
    const INT h = static_cast<INT>(m_vzorek->GetHeight());
    for (INT k = 0; k < 8; ++k) {
      Gdiplus::SolidBrush stetec{Gdiplus::Color(barvy::kStripeColours[k])};
      graphics.FillRectangle(&stetec, k * s, 0, s, h);
    }
  }
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnPrechod(WORD, WORD, HWND, BOOL&) {
  if (NovyVzorek()) {
    const INT w = static_cast<INT>(m_vzorek->GetWidth()), h = static_cast<INT>(m_vzorek->GetHeight());
    Gdiplus::LinearGradientBrush stetec(Gdiplus::Point(0, 0), Gdiplus::Point(w, 0), Gdiplus::Color(0xFF000000),
                                        Gdiplus::Color(0xFFFFFFFF));
    Gdiplus::Graphics graphics(m_vzorek.get());
    graphics.FillRectangle(&stetec, 0, 0, w, h);
  }
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnVybrat(WORD, WORD id, HWND, BOOL&) {
  CHOOSECOLORW cc{};
  cc.lStructSize = CHOOSECOLOR_SIZE_32BIT;
  cc.hwndOwner = m_hWnd;
  cc.lpCustColors = m_vlastniBarvy;
  cc.Flags = CC_FULLOPEN;
  if (!ChooseColorW(&cc)) return 0;
  // Both colour items of the menu land here: 32772 adds to the marks, 32771 starts them afresh.
  OznacitBarvu(cc.rgbResult, id == ID_PRIDAT);
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnLButtonUp(UINT msg, WPARAM wparam, LPARAM lparam, BOOL&) {
  if (!m_vzorek) return DefWindowProc(msg, wparam, lparam);
  HDC dc = GetDC();
  // Reads the window, not the sample: a marked pixel yields its blend with the texture, which
  // usually matches nothing, so a plain click there makes the whole sample opaque.
  const COLORREF barva = GetPixel(dc, LOWORD(lparam), HIWORD(lparam));
  const bool ponechat = (GetAsyncKeyState(VK_CONTROL) & 0x8000) != 0;
  OznacitBarvu(barva, ponechat);
  ReleaseDC(dc);
  const LRESULT vysledek = DefWindowProc(msg, wparam, lparam);
  Prekreslit();
  return vysledek;
}
