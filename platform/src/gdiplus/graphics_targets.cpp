// Graphics on the two kinds of target: a device context and a bitmap.
#include "gdi/dc_surface.h"
#include "gdiplus/bitmap_surface.h"
#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;
using namespace platform;

GpStatus GdipCreateFromHDC(HDC hdc, GpGraphics** graphics) {
  if (!hdc || !graphics) return InvalidParameter;
  *graphics = nullptr;
  cairo_surface_t* surface = dc_surface(hdc);
  if (!surface) return InvalidParameter;
  // Screens and memory DCs count 96 dots per inch.
  GpGraphics* g = graphics_on_surface(surface, 96, 96);
  if (!g) return OutOfMemory;
  RECT clip;
  if (dc_clip_rect(hdc, &clip)) {
    cairo_rectangle(g->cr, clip.left, clip.top, clip.right - clip.left, clip.bottom - clip.top);
    cairo_clip(g->cr);
  }
  *graphics = g;
  return Ok;
}

GpStatus GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics) {
  if (!graphics) return InvalidParameter;
  *graphics = nullptr;
  GpBitmap* bitmap = image_as_bitmap(image);
  if (!bitmap) return InvalidParameter;
  if (Status s = bitmap_full_pixels(bitmap); s != Ok) return s;
  cairo_surface_t* surface = bitmap_begin_draw(bitmap);
  // A bitmap that offers no surface (locked, say) cannot be drawn on now.
  if (!surface) return WrongState;
  float dpi_x = 96, dpi_y = 96;
  bitmap_resolution(bitmap, &dpi_x, &dpi_y);
  GpGraphics* g = graphics_on_surface(surface, dpi_x, dpi_y);
  if (!g) {
    bitmap_end_draw(bitmap);
    return OutOfMemory;
  }
  g->bitmap = bitmap;
  g->on_delete = [](GpGraphics* self) { bitmap_end_draw(self->bitmap); };
  *graphics = g;
  return Ok;
}
