// The start-up steps every program of the suite takes in the same way.
#pragma once
#include <platform/atl.h>
#include <platform/gdiplus.h>

namespace frame {

// The common controls with the classes every program asks for (0x2EFF).
bool init_common_controls();

// GDI+ version 1, background thread allowed; true when the session started.
bool start_gdiplus(ULONG_PTR* token);

// Ends the session of `token` (none when it is 0) and forgets the token.
void stop_gdiplus(ULONG_PTR& token);

// The first steps of every program: the common controls, then GDI+. False
// when either does not start.
bool start_program(ULONG_PTR* gdiplus_token);

// The same with the string `title_id` loaded into `title` between the two
// (empty when it is missing).
bool start_program(UINT title_id, CString& title, ULONG_PTR* gdiplus_token);

// Creates `window` as a program's main window, `width` x `height` with
// `title` and `style`, centres it on the screen and shows it in the normal
// state whatever the shortcut asked for. False when it cannot be created.
template <class Window>
bool show_main_window(Window& window, int width, int height, LPCWSTR title, DWORD style) {
  RECT rect = {0, 0, width, height};
  if (!window.Create(nullptr, rect, title, style, 0)) return false;
  window.CenterWindow();
  window.ShowWindow(SW_SHOW);
  return true;
}

// The icon `icon_id` at 32 and at 16 pixels; true when both were loaded.
bool load_icons(UINT icon_id, HICON* large, HICON* small);

// Destroys the icons that are there and empties both handles.
void destroy_icons(HICON& large, HICON& small);

// Gives `window` its large and small icon.
void set_window_icons(HWND window, HICON large, HICON small);

// A program's main dialog shows who it is: the icon `icon_id` as its large
// and small icon and the string `title_id` as its caption (empty when it is
// missing).
void label_dialog(HWND dialog, UINT icon_id, UINT title_id);

// A pattern brush of the bitmap resource `bitmap_id` (the brush keeps its own
// copy of the pixels); null when the bitmap or the brush cannot be had.
HBRUSH load_pattern_brush(UINT bitmap_id);

// A main window's class record: the arrow cursor, no extra bytes, the same
// icon resource as large and small icon (none when `icon_id` is 0 or the
// icon is missing), `background` as the class brush (a brush, a colour
// index + 1, or null) and `menu_id` as the class menu (0: none).
CWndClassInfo main_window_class(LPCWSTR class_name, UINT style, UINT icon_id, HBRUSH background,
                                UINT menu_id, WNDPROC start_proc);

// A system colour index + 1 as a class brush value.
inline HBRUSH colour_index_brush(int index) {
  return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1));
}

}  // namespace frame
