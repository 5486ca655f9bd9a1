// What a driver of the program (the headless backend's script) needs of the
// window manager that no public call answers. Everything else it finds
// through the public calls, as a program would.
#pragma once

#include <cstdint>

#include <platform/types.h>

namespace platform::user {

// The window a user takes for the program's main window: the first
// top-level window that was shown (dialogs aside), or, before any was, the
// first top-level window that is no dialog.
HWND main_window();
// When the next timer falls due (on the backend's clock), if any timer runs.
bool next_timer_due(uint64_t* due);

}  // namespace platform::user
