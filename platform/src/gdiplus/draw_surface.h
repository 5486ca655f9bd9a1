// Drawing pixels (a premultiplied ARGB32 cairo image surface) into a Graphics.
#pragma once

#include <cairo.h>

#include "gdiplus/drawing_objects.h"

namespace platform {

// Draws the source rectangle (sx, sy, sw, sh) of `source`, in its pixels,
// scaled into the destination rectangle with the Graphics' interpolation,
// blended by alpha. `opaque` says every alpha of the source is 255.
GpStatus draw_surface(GpGraphics* g, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                      double sy, double sw, double sh, bool opaque = false);

// Whether a scaled draw through `cr` may write its result straight into the
// target's pixels instead of compositing it: the result replaces what is
// there (an `opaque` source drawn source-over, or any drawn as a copy) on an
// untransformed 32-bit image surface, through a clip of whole pixels.
bool resamples_in_place(cairo_t* cr, bool opaque);

// How many times a source part of sw x sh pixels can be halved (up to
// max_level) while staying at least the dw x dh destination: the reduced copy
// a footprint filter may shrink from instead of the full pixels. 0 for none.
int reduction_level(double sw, double sh, double dw, double dh, int max_level);

// Whether the Graphics shrinks images by filtering over each destination
// pixel's whole footprint (where a box-reduced copy of the source gives
// the same picture); nearest neighbour and the low quality modes sample
// points and keep their hard pixels from the full source.
bool shrinks_by_footprint(const GpGraphics* g);

// Draws `source` unscaled with its top-left pixel at (x, y).
GpStatus draw_surface_at(GpGraphics* g, cairo_surface_t* source, int x, int y);

}  // namespace platform
