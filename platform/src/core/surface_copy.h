// Copies of cairo image surfaces, for whoever needs the pixels in a form or
// a lifetime of its own.
#pragma once

#include <cairo.h>

namespace platform {

// A new image surface of `format` with the pixels of `source` (which stays
// the caller's); null when it cannot be made. Alpha is dropped for a format
// without it, leaving the premultiplied colour (transparent parts black).
cairo_surface_t* copy_image_surface(cairo_surface_t* source, cairo_format_t format);

}  // namespace platform
