#include "plain_window.h"

#include <platform/atl.h>

namespace screensaver_test {

HWND plain_window(int x, int y, int w, int h, DWORD style) {
  // Another test of the process may have registered it already.
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = _AtlBaseModule.GetModuleInstance();
  wc.lpszClassName = u"CiziOkno";
  RegisterClassExW(&wc);
  return CreateWindowExW(0, u"CiziOkno", u"", style, x, y, w, h, nullptr, nullptr, _AtlBaseModule.GetModuleInstance(),
                         nullptr);
}

}  // namespace screensaver_test
