// The start-up steps every program of the suite takes in the same way.
#pragma once
#include <platform/atl.h>
#include <platform/gdiplus.h>

namespace frame {

// The common controls with the classes every program asks for (0x2EFF).
bool init_common_controls();

// GDI+ version 1, background thread allowed; true when the session started.
bool start_gdiplus(ULONG_PTR* token);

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
