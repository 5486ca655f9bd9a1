/*
 * Gives the settings dialog its icons and caption and reports a failed save, loading the title
 * string each time.
 */
#include "show/settings_dialog.h"

#include <platform/atl.h>
#include <platform/user.h>

#include "frame/startup.h"

namespace slideshow {

void label_settings_dialog(HWND dialog, UINT title_id, HICON large, HICON small) {
  frame::set_window_icons(dialog, large, small);
  CString title;
  title.LoadString(title_id);
  // The title "Slideshow" becomes "Slideshow - Nastavení".
  title += u" - Nastavení";
  SetWindowTextW(dialog, title);
}

void report_unsaved_settings(HWND dialog, UINT title_id) {
  CString title;
  title.LoadString(title_id);
  MessageBoxW(dialog, u"Nastavení se nepodařilo uložit", title, MB_ICONERROR | MB_SETFOREGROUND);
}

}  // namespace slideshow
