// What the settings dialogs of the presentation programs share.
#pragma once

#include <platform/types.h>

namespace slideshow {

// The settings dialog's icons and its caption: the program's title (string
// `title_id`) followed by " - Nastavení".
void label_settings_dialog(HWND dialog, UINT title_id, HICON large, HICON small);

// Says in an error box, captioned with the program's title (string
// `title_id`), that the settings could not be saved.
void report_unsaved_settings(HWND dialog, UINT title_id);

}  // namespace slideshow
