// The background colour dialog and its custom colours.
#pragma once

#include <platform/types.h>

namespace slideshow {

// The 16 custom colours every colour dialog of the process shares: black,
// white, blue, green, red, magenta, cyan, yellow, then white. The user's
// changes last until the process ends.
COLORREF* custom_colours();

// The colour dialog, fully open on `*colour`; on confirmation the chosen
// colour is in `*colour` and the result is true. A cancel changes nothing.
bool choose_colour(HWND owner, COLORREF* colour);

}  // namespace slideshow
