// Brushes made from pixels that do not come through a GpImage (tests, and the
// texture brush once it has the image's surface).
#pragma once

#include <cairo.h>

#include <platform/gdiplus.h>

namespace platform {

// A texture brush tiling the rectangle (x, y, width, height) of `source`, a
// private copy taken now. Null for a bad rectangle or wrap mode.
GpBrush* texture_brush_from_surface(cairo_surface_t* source, int x, int y, int width, int height,
                                    Gdiplus::WrapMode wrap);

}  // namespace platform
