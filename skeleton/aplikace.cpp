#include "aplikace.h"

#include <platform/commctrl.h>

CWndClassInfo& Aplikace::GetWndClassInfo() {
  static CWndClassInfo wc = {
      {sizeof(WNDCLASSEXW), CS_HREDRAW | CS_DBLCLKS, StartWindowProc, 0, 0, nullptr, nullptr, nullptr,
       reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), MAKEINTRESOURCEW(IDR_MENU), u"Skeleton",
       nullptr},
      nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};
  static bool filled = false;
  if (!filled) {
    HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
    wc.m_wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_IKONA));
    wc.m_wc.hIconSm = LoadIconW(instance, MAKEINTRESOURCEW(IDI_IKONA));
    filled = true;
  }
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX),
                              ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                                  ICC_INTERNET_CLASSES | ICC_NATIVEFNTCTL_CLASS};
  if (!InitCommonControlsEx(&icc)) return E_FAIL;
  m_titulek.LoadString(IDS_TITULEK);  // a missing title stays empty
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&m_gdiplusToken, &input, nullptr) != Gdiplus::Ok) return E_FAIL;
  RECT rect = {0, 0, 800, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW)) return E_FAIL;
  CenterWindow();
  // Always the normal state, whatever the shortcut asked for.
  ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  Unlock();
  return S_OK;
}

LRESULT Aplikace::OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
  PostQuitMessage(0);
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnKonec(WORD, WORD, HWND, BOOL&) {
  PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return 0;
}
