// Plain rules of the template library's frame, kept apart so they can be
// tested on their own.
#pragma once

#include "types.h"

namespace platform {

// True when the command line holds a registration switch: after any '-' or
// '/', the word up to a blank, a tab or the end equals "RegServer" or
// "UnregServer" regardless of case (whole words only).
bool has_registration_switch(const WCHAR* command_line);

// Where CenterWindow puts a window with outer rectangle `window`: centred on
// `reference` (integer halves that truncate), then pushed inside `work`,
// left/top edge winning when the window is larger.
POINT center_position(const RECT& window, const RECT& reference, const RECT& work);

// The number in a dialog item's text: blanks around it, an optional '-' when
// `is_signed`, decimal digits. Anything else, or a value out of range, gives
// 0 with *ok FALSE.
UINT parse_dialog_int(const WCHAR* text, bool is_signed, BOOL* ok);

// The module instance of the process (one program per process).
HINSTANCE module_instance();

}  // namespace platform
