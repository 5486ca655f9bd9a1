// How drawing (Graphics) reaches a bitmap's pixels. The bitmap side implements
// these; the drawing side uses nothing else of a bitmap's insides.
#pragma once

#include <cairo.h>

#include <platform/gdiplus_types.h>

#include "codecs/codec.h"

namespace platform {

// The bitmap behind an image, or null when the image is not a bitmap (or the
// pointer is not a live image).
GpBitmap* image_as_bitmap(GpImage* image);
bool image_size(GpImage* image, int* width, int* height);

// A premultiplied CAIRO_FORMAT_ARGB32 surface showing the bitmap's current
// pixels, to paint from. Owned by the bitmap; valid until the bitmap changes
// (a lock for writing, drawing into it, disposal). Null on failure.
cairo_surface_t* bitmap_source_surface(GpBitmap* bitmap);

// How many times a reduced copy halves each side at most.
constexpr int kReducedLevels = 4;

// What a paint of the source part (sx, sy, sw, sh) of a bitmap into a dw x dh
// destination reads: `surface` (a reference the caller releases with
// cairo_surface_destroy), addressed by source coordinates times `scale_x`,
// `scale_y`. That is the pixels themselves, the picture a bitmap loaded only
// to be shown holds while it still has at least dw x dh pixels of the part
// (else the full pixels are decoded first), or, for a filter over each
// destination pixel's footprint (`footprint`), a copy reduced by 2^level
// (see reduction_level): each pixel the box average of its block, so that an
// area average over it is the same area average over the bitmap. A reduced
// copy is built straight from those pixels by the second paint that needs
// it (the first shrinks the pixels themselves), kept (one at most), and
// dropped when the pixels change. Null surface on failure.
struct PaintSource {
  cairo_surface_t* surface = nullptr;
  double scale_x = 1, scale_y = 1;
  bool opaque = false;  // every alpha of the surface is 255
};
PaintSource bitmap_paint_source(GpBitmap* bitmap, double sx, double sy, double sw, double sh, double dw, double dh,
                                bool footprint);

// Decodes the full pixels of a bitmap loaded only to be shown (a Graphics on
// it, a thumbnail need them); Ok at once for any other bitmap.
Gdiplus::Status bitmap_full_pixels(GpBitmap* bitmap);

// A premultiplied CAIRO_FORMAT_ARGB32 surface to draw into. The bitmap takes
// what was drawn at bitmap_end_draw (a Graphics on the bitmap calls it when it
// is deleted, and before the bitmap is read again). Null on failure.
cairo_surface_t* bitmap_begin_draw(GpBitmap* bitmap);
void bitmap_end_draw(GpBitmap* bitmap);

// Horizontal and vertical resolution in dots per inch (96 when unknown).
void bitmap_resolution(GpBitmap* bitmap, float* dpi_x, float* dpi_y);

namespace gdiplus {
// A premultiplied ARGB32 surface over `memory` (4 x width bytes a row),
// which it owns from now on; null (the memory freed) on failure.
cairo_surface_t* surface_over_memory(codecs::PixelBuffer memory, int width, int height);
}  // namespace gdiplus

}  // namespace platform
