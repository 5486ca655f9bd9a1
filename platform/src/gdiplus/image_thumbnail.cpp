// Thumbnails: the whole picture scaled to exactly the asked size.
#include <cairo.h>

#include "gdiplus/bitmap.h"
#include "gdiplus/bitmap_surface.h"

using namespace Gdiplus;
using platform::gdiplus::live_bitmap;

GpStatus WINAPI GdipGetImageThumbnail(GpImage* image, UINT width, UINT height, GpImage** thumbnail,
                                      GetThumbnailImageAbort, VOID*) {
  if (!thumbnail) return InvalidParameter;
  *thumbnail = nullptr;
  GpBitmap* b = live_bitmap(image);
  if (!b) return InvalidParameter;
  if (b->locked) return WrongState;
  // Only when both sides are zero does the default of 120 by 120 apply; a single zero is refused
  // below.
  if (width == 0 && height == 0) width = height = 120;
  if (width == 0 || height == 0 || width > 0x7fff || height > 0x7fff) return InvalidParameter;
  if (Status s = platform::bitmap_full_pixels(b); s != Ok) return s;
  cairo_surface_t* src = platform::bitmap_source_surface(b);
  if (!src) return OutOfMemory;

  GpBitmap* t = nullptr;
  Status s = GdipCreateBitmapFromScan0(INT(width), INT(height), 0, PixelFormat32bppARGB, nullptr, &t);
  if (s != Ok) return s;
  cairo_surface_t* dst = platform::bitmap_begin_draw(t);
  if (!dst) {
    // The new bitmap has not been handed out yet, so it is freed here and the caller's pointer
    // stays null.
    GdipDisposeImage(t);
    return OutOfMemory;
  }
  cairo_t* cr = cairo_create(dst);
  // The axes scale separately: 400 by 200 drawn into 100 by 100 uses 0.25 and 0.5, so proportions
  // are not kept. This must precede setting the source, which cairo fixes to the matrix in force
  // at that moment.
  cairo_scale(cr, double(width) / b->width, double(height) / b->height);
  cairo_set_source_surface(cr, src, 0, 0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
  cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);  // no faded edges
  // SOURCE copies the picture's alpha instead of blending it over the new bitmap.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_destroy(cr);
  platform::bitmap_end_draw(t);
  t->dpi_x = b->dpi_x;
  t->dpi_y = b->dpi_y;
  *thumbnail = t;
  return Ok;
}
