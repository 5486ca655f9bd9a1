// How drawing (Graphics) reaches a bitmap's pixels. The bitmap side implements
// these; the drawing side uses nothing else of a bitmap's insides.
#pragma once

#include <cairo.h>

#include <platform/gdiplus_types.h>

namespace platform {

// The bitmap behind an image, or null when the image is not a bitmap (or the
// pointer is not a live image).
GpBitmap* image_as_bitmap(GpImage* image);
bool image_size(GpImage* image, int* width, int* height);

// A premultiplied CAIRO_FORMAT_ARGB32 surface showing the bitmap's current
// pixels, to paint from. Owned by the bitmap; valid until the bitmap changes
// (a lock for writing, drawing into it, disposal). Null on failure.
cairo_surface_t* bitmap_source_surface(GpBitmap* bitmap);

// How many reduced copies a bitmap keeps at most.
constexpr int kReducedLevels = 4;

// A premultiplied CAIRO_FORMAT_ARGB32 copy of the bitmap reduced to 1 / 2^level
// of each side (rounded up), level 1 to kReducedLevels: each pixel the box
// average of its 2^level-square block (past an odd edge the edge pixels count
// again), so that source coordinates divided by 2^level address it and an
// area average over it is the same area average over the bitmap. Built on
// first use and owned by the bitmap; valid until the bitmap changes (a lock
// for writing, drawing into it, disposal). Null when none can be kept: memory
// runs out, the bitmap is locked or being drawn into, or its pixels are the
// caller's (they may change unseen).
cairo_surface_t* bitmap_reduced_surface(GpBitmap* bitmap, int level);

// A premultiplied CAIRO_FORMAT_ARGB32 surface to draw into. The bitmap takes
// what was drawn at bitmap_end_draw (a Graphics on the bitmap calls it when it
// is deleted, and before the bitmap is read again). Null on failure.
cairo_surface_t* bitmap_begin_draw(GpBitmap* bitmap);
void bitmap_end_draw(GpBitmap* bitmap);

// Horizontal and vertical resolution in dots per inch (96 when unknown).
void bitmap_resolution(GpBitmap* bitmap, float* dpi_x, float* dpi_y);

}  // namespace platform
