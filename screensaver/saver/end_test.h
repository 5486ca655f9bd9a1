// When a mouse movement ends the full-screen screen saver.
#pragma once

#include <platform/types.h>

namespace screensaver {

// True when the cursor at `lparam` of a WM_MOUSEMOVE (signed low and high
// words: screen coordinates, the window lies at the origin) is more than 3
// pixels from `reference` along both axes at once. A movement along one axis
// alone never ends it, so the move the system reports when the window
// appears under a resting cursor does not either.
bool moved_far_enough(POINT reference, LPARAM lparam);

}  // namespace screensaver
