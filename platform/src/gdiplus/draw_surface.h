// Drawing pixels (a premultiplied ARGB32 cairo image surface) into a Graphics.
#pragma once

#include <cairo.h>

#include "gdiplus/drawing_objects.h"

namespace platform {

// Draws the source rectangle (sx, sy, sw, sh) of `source`, in its pixels,
// scaled into the destination rectangle with the Graphics' interpolation,
// blended by alpha.
GpStatus draw_surface(GpGraphics* g, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                      double sy, double sw, double sh);

// Draws `source` unscaled with its top-left pixel at (x, y).
GpStatus draw_surface_at(GpGraphics* g, cairo_surface_t* source, int x, int y);

}  // namespace platform
