#include "frame/startup.h"

#include <platform/commctrl.h>

namespace frame {

bool init_common_controls() {
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX),
                              ICC_WIN95_CLASSES | ICC_USEREX_CLASSES | ICC_COOL_CLASSES |
                                  ICC_INTERNET_CLASSES | ICC_NATIVEFNTCTL_CLASS};
  return InitCommonControlsEx(&icc) != FALSE;
}

bool start_gdiplus(ULONG_PTR* token) {
  Gdiplus::GdiplusStartupInput input;
  return Gdiplus::GdiplusStartup(token, &input, nullptr) == Gdiplus::Ok;
}

CWndClassInfo main_window_class(LPCWSTR class_name, UINT style, UINT icon_id, HBRUSH background,
                                UINT menu_id, WNDPROC start_proc) {
  HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
  HICON icon = icon_id ? LoadIconW(instance, MAKEINTRESOURCEW(icon_id)) : nullptr;
  CWndClassInfo wc = {{sizeof(WNDCLASSEXW), style, start_proc, 0, 0, nullptr, icon, nullptr, background,
                       menu_id ? MAKEINTRESOURCEW(menu_id) : nullptr, class_name, icon},
                      nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};
  return wc;
}

}  // namespace frame
