// The box for an error the program cannot go on after.
#pragma once

#include <platform/types.h>

namespace slideshow {

// Shows the system's text for the thread's last error (or, when there is
// none, "Došlo k nespecifikované chybě") in a task-modal error box with
// `caption`, then ends the process at once with exit code -1.
[[noreturn]] void fatal_error(LPCWSTR caption);

}  // namespace slideshow
