#include "show/settings_dialog.h"

#include <platform/atl.h>

#include "frame/startup.h"

namespace slideshow {

void label_settings_dialog(HWND dialog, UINT title_id, HICON large, HICON small) {
  frame::set_window_icons(dialog, large, small);
  CString title;
  title.LoadString(title_id);
  title += u" - Nastavení";
  SetWindowTextW(dialog, title);
}

}  // namespace slideshow
