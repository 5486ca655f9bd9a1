// The presentation's paint: the background colour over the whole client
// area and the image fitted and centred on it, composed off-screen and copied
// to the window in one block transfer, so changing slides does not flicker.
#pragma once

#include <platform/gdi.h>
#include <platform/gdiplus.h>
#include <platform/user.h>

namespace slideshow {

// The WM_PAINT of a presentation window that holds `image` (one that failed
// to decode has no size and paints as bare background; so does a null
// image, for a show that has nothing to present yet). Result 0.
LRESULT paint_slide(HWND window, Gdiplus::Image* image, HBRUSH background);

}  // namespace slideshow
