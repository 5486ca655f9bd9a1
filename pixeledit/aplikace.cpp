#include "aplikace.h"

#include "frame/fit_rect.h"
#include "frame/image_files.h"
#include "frame/startup.h"
#include "pixeledit/pixel_edits.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Pixeledit", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  if (!frame::start_gdiplus(&m_gdiplusToken)) return E_FAIL;
  m_titulek.LoadString(IDS_TITULEK);  // a missing title stays empty
  RECT rect = {0, 0, 800, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW)) return E_HANDLE;
  CenterWindow();
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  // Normally gone with WM_CLOSE already.
  m_obrazek.reset();
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  Unlock();
  return S_OK;
}

void Aplikace::Upravit(void (*uprava)(Gdiplus::BitmapData&)) {
  if (!m_obrazek) return;
  const Gdiplus::Rect vse(0, 0, static_cast<INT>(m_obrazek->GetWidth()), static_cast<INT>(m_obrazek->GetHeight()));
  Gdiplus::BitmapData data{};
  if (m_obrazek->LockBits(&vse, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB,
                          &data) != Gdiplus::Ok)
    return;
  uprava(data);
  m_obrazek->UnlockBits(&data);
  Prekreslit();
}

LRESULT Aplikace::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  PostQuitMessage(0);
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) {
    handled = FALSE;
    return 0;
  }
  RECT client;
  GetClientRect(&client);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    Gdiplus::Graphics graphics(dc);
    const UINT w = m_obrazek->GetWidth();
    const UINT h = m_obrazek->GetHeight();
    const frame::FitRect cil = frame::fit_rect(static_cast<UINT>(client.right), static_cast<UINT>(client.bottom), w,
                                               h, frame::FitPlacement::Centred);
    graphics.DrawImage(m_obrazek.get(),
                       Gdiplus::Rect(static_cast<INT>(cil.x), static_cast<INT>(cil.y), static_cast<INT>(cil.width),
                                     static_cast<INT>(cil.height)),
                       0, 0, static_cast<INT>(w), static_cast<INT>(h), Gdiplus::UnitPixel);
  }
  EndPaint(&ps);
  return 0;
}

LRESULT Aplikace::OnKonec(WORD, WORD, HWND, BOOL&) {
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT Aplikace::OnUprava(WORD, WORD id, HWND, BOOL&) {
  Upravit(id == ID_NEGATIV ? pixeledit::negative : id == ID_SEDA ? pixeledit::grey : pixeledit::blocks);
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  m_obrazek.reset();
  auto obrazek = std::make_unique<Gdiplus::Bitmap>(m_cesta);
  if (obrazek->GetLastStatus() != Gdiplus::Ok) {
    // The next dialog starts empty; the old picture stays until a repaint.
    m_cesta[0] = 0;
    return 0;
  }
  m_obrazek = std::move(obrazek);
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnUlozit(WORD, WORD, HWND, BOOL&) {
  if (m_obrazek) frame::save_image_as(m_hWnd, m_cesta, m_obrazek.get(), m_titulek);
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  Prekreslit();
  return 0;
}
