#include "aplikace.h"

#include <platform/cmdline.h>

#include "frame/fit_rect.h"
#include "frame/image_files.h"
#include "frame/startup.h"
#include "viewer/load_image.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Skeleton", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  m_titulek.LoadString(IDS_TITULEK);  // a missing title stays empty
  if (!frame::start_gdiplus(&m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 800, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW)) return E_FAIL;
  DragAcceptFiles(m_hWnd, TRUE);
  HINSTANCE instance = _AtlBaseModule.GetResourceInstance();
  HBITMAP textura = LoadBitmapW(instance, MAKEINTRESOURCEW(IDB_TEXTURA));
  m_pozadi = CreatePatternBrush(textura);
  // The brush keeps its own copy of the pattern.
  DeleteObject(textura);
  CenterWindow();
  ShowWindow(SW_SHOW);

  // An image named on the command line opens as a dropped one would.
  std::vector<std::u16string> words = platform::split_command_line(GetCommandLineW());
  if (words.size() > 1 && words[1].size() < MAX_PATH) NactiObrazek(words[1].c_str());
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  if (m_pozadi) {
    DeleteObject(m_pozadi);
    m_pozadi = nullptr;
  }
  m_obrazek.reset();
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  Unlock();
  return S_OK;
}

bool Aplikace::NactiObrazek(const WCHAR* path) { return viewer::load_image(m_hWnd, path, m_obrazek, m_cesta); }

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

LRESULT Aplikace::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT Aplikace::OnDropFiles(UINT, WPARAM wparam, LPARAM, BOOL&) {
  HDROP drop = reinterpret_cast<HDROP>(wparam);
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    WCHAR path[MAX_PATH];
    DragQueryFileW(drop, 0, path, MAX_PATH);
    NactiObrazek(path);
    DragFinish(drop);
  }
  return 0;
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
  RECT client;
  GetClientRect(&client);
  const int width = client.right;
  const int height = client.bottom;

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  HDC pamet = CreateCompatibleDC(nullptr);
  HBITMAP bitmapa = CreateCompatibleBitmap(dc, width, height);
  HGDIOBJ puvodni = SelectObject(pamet, bitmapa);

  // Tiles start at the client's top-left corner, so the texture stays put
  // when the window is resized.
  RECT plocha = {0, 0, width, height};
  FillRect(pamet, &plocha, m_pozadi);

  if (m_obrazek) {
    const UINT w = m_obrazek->GetWidth();
    const UINT h = m_obrazek->GetHeight();
    const frame::FitRect cil = frame::fit_rect(width, height, w, h, frame::FitPlacement::Centred);
    Gdiplus::Graphics graphics(pamet);
    graphics.DrawImage(m_obrazek.get(),
                       Gdiplus::Rect(static_cast<INT>(cil.x), static_cast<INT>(cil.y), static_cast<INT>(cil.width),
                                     static_cast<INT>(cil.height)),
                       0, 0, static_cast<INT>(w), static_cast<INT>(h), Gdiplus::UnitPixel);
  }

  BitBlt(dc, 0, 0, width, height, pamet, 0, 0, SRCCOPY);

  SelectObject(pamet, puvodni);
  EndPaint(&ps);
  DeleteDC(pamet);
  DeleteObject(bitmapa);
  return 0;
}

LRESULT Aplikace::OnKonec(WORD, WORD, HWND, BOOL&) {
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  // The dialog writes straight into the image path, so a file that then
  // fails to load is still proposed next time.
  if (frame::open_image_dialog(m_hWnd, m_cesta)) NactiObrazek(m_cesta);
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  Prekreslit();
  return 0;
}
