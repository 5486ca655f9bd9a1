// Drawing an image fitted to an area, and the paints of the windows that show
// one image that way.
#pragma once

#include <platform/gdi.h>
#include <platform/gdiplus.h>
#include <platform/user.h>

#include "frame/fit_rect.h"

namespace frame {

// All of `image`, scaled into `dest`, measured in pixels.
Gdiplus::Status draw_image(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const FitRect& dest);

// `image` drawn as fit_rect places it in an area of `area_width` x
// `area_height` whose top-left corner is the graphics' origin.
Gdiplus::Status draw_fitted(Gdiplus::Graphics& graphics, Gdiplus::Image* image, UINT area_width, UINT area_height,
                            FitPlacement placement);

// The WM_PAINT of a window showing `image` fitted and centred straight on
// its client area. Without an image nothing is painted and the result is
// false, so the handler leaves the message to the default procedure (which
// lets the class brush show).
bool paint_fitted(HWND window, Gdiplus::Image* image);

// The WM_PAINT of a window whose every pixel comes from its paint:
// `background` over the whole client area and `image` (may be null, or
// without size) fitted and centred on it, composed off-screen and copied in
// one block transfer, so that a new image does not flicker. Result 0.
LRESULT paint_on_background(HWND window, Gdiplus::Image* image, HBRUSH background);

}  // namespace frame
