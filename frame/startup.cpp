/*
 * Brings a program from process start to the point where it can register its main window: common
 * controls first, then GDI+, then icons, brushes and the class record. The start functions and
 * load_icons answer with a bool and show no message, so the caller decides what a refusal means.
 * The GDI+ token and the icon handles are kept by the caller, which passes them back to
 * stop_gdiplus and destroy_icons; both clear what they release.
 */
#include "frame/startup.h"

#include <platform/commctrl.h>
#include <platform/gdi.h>
#include <platform/resources.h>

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

void stop_gdiplus(ULONG_PTR& token) {
  Gdiplus::GdiplusShutdown(token);
  token = 0;
}

// The && stops at the first failure: without the common controls GDI+ is not started and
// `*gdiplus_token` is left as it was.
bool start_program(ULONG_PTR* gdiplus_token) { return init_common_controls() && start_gdiplus(gdiplus_token); }

bool start_program(UINT title_id, CString& title, ULONG_PTR* gdiplus_token) {
  if (!init_common_controls()) return false;
  // The result is not checked, so a missing string does not stop the start.
  title.LoadString(title_id);
  return start_gdiplus(gdiplus_token);
}

// The icons are loaded without LR_SHARED, so the caller owns them. On false one of the two may
// still be loaded; destroy_icons copes with that because it skips null handles.
bool load_icons(UINT icon_id, HICON* large, HICON* small) {
  HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
  *large = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_id), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  *small = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon_id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  return *large && *small;
}

void destroy_icons(HICON& large, HICON& small) {
  if (large) DestroyIcon(large);
  if (small) DestroyIcon(small);
  large = small = nullptr;
}

void set_window_icons(HWND window, HICON large, HICON small) {
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(large));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void label_dialog(HWND dialog, UINT icon_id, UINT title_id) {
  // LoadIconW returns a shared icon, so nobody destroys it, unlike those from load_icons. The one
  // handle serves both sizes.
  HICON icon = LoadIconW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(icon_id));
  set_window_icons(dialog, icon, icon);
  CString title;
  title.LoadString(title_id);
  SetWindowTextW(dialog, title);
}

HBRUSH load_pattern_brush(UINT bitmap_id) {
  HBITMAP pattern = LoadBitmapW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(bitmap_id));
  if (!pattern) return nullptr;
  HBRUSH brush = CreatePatternBrush(pattern);
  // Runs whether or not the brush was made, so the bitmap is released on both paths.
  DeleteObject(pattern);
  return brush;
}

CWndClassInfo main_window_class(LPCWSTR class_name, UINT style, UINT icon_id, HBRUSH background,
                                UINT menu_id, WNDPROC start_proc) {
  HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
  HICON icon = icon_id ? LoadIconW(instance, MAKEINTRESOURCEW(icon_id)) : nullptr;
  // The record's own cursor stays null; IDC_ARROW with TRUE after it makes ATL load the system's
  // arrow when it registers the class.
  CWndClassInfo wc = {{sizeof(WNDCLASSEXW), style, start_proc, 0, 0, nullptr, icon, nullptr, background,
                       menu_id ? MAKEINTRESOURCEW(menu_id) : nullptr, class_name, icon},
                      nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};
  return wc;
}

}  // namespace frame
