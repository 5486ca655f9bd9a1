// Drawing images and cached bitmaps; texture brushes of images.
#include "core/surface_copy.h"
#include "gdiplus/bitmap.h"
#include "gdiplus/bitmap_surface.h"
#include "gdiplus/brush_internal.h"
#include "gdiplus/draw_surface.h"

using namespace Gdiplus;
using namespace platform;

namespace {

// The full pixels, for what keeps them beyond one paint (a texture, a cached
// bitmap); `status` says why there are none.
cairo_surface_t* image_surface(GpImage* image, GpStatus* status) {
  GpBitmap* bitmap = image_as_bitmap(image);
  *status = !bitmap ? InvalidParameter : gdiplus::pixels_packed_by_lock(bitmap) ? WrongState : bitmap_full_pixels(bitmap);
  if (*status != Ok) return nullptr;
  cairo_surface_t* s = bitmap_source_surface(bitmap);
  if (!s) *status = OutOfMemory;
  return s;
}

}  // namespace

GpStatus GdipDrawImageRectRectI(GpGraphics* graphics, GpImage* image, INT dstx, INT dsty, INT dstwidth,
                                INT dstheight, INT srcx, INT srcy, INT srcwidth, INT srcheight, INT srcUnit,
                                const GpImageAttributes* imageAttributes, DrawImageAbort, VOID*) {
  if (!alive(graphics) || !image_as_bitmap(image)) return InvalidParameter;
  if (srcUnit != UnitPixel) return InvalidParameter;
  if (imageAttributes) return NotImplemented;
  // Pixels packed by an open lock show nothing until it is unlocked.
  if (gdiplus::pixels_packed_by_lock(image_as_bitmap(image))) return WrongState;
  // A strong downscale reads a reduced copy (fewer pixels, each already the
  // average of a block, give the same area average); a bitmap loaded only to
  // be shown, its smaller picture.
  PaintSource from = bitmap_paint_source(image_as_bitmap(image), srcx, srcy, srcwidth, srcheight, dstwidth,
                                         dstheight, shrinks_by_footprint(graphics));
  if (!from.surface) return OutOfMemory;
  GpStatus s = draw_surface(graphics, from.surface, dstx, dsty, dstwidth, dstheight, srcx * from.scale_x,
                            srcy * from.scale_y, srcwidth * from.scale_x, srcheight * from.scale_y, from.opaque);
  cairo_surface_destroy(from.surface);
  return s;
}

GpStatus GdipDrawImageRectI(GpGraphics* graphics, GpImage* image, INT x, INT y, INT width, INT height) {
  int w = 0, h = 0;
  if (!alive(graphics) || !image_size(image, &w, &h)) return InvalidParameter;
  return GdipDrawImageRectRectI(graphics, image, x, y, width, height, 0, 0, w, h, UnitPixel, nullptr, nullptr,
                                nullptr);
}

// At its size in pixels (the image's resolution does not scale it).
GpStatus GdipDrawImageI(GpGraphics* graphics, GpImage* image, INT x, INT y) {
  int w = 0, h = 0;
  if (!alive(graphics) || !image_size(image, &w, &h)) return InvalidParameter;
  return GdipDrawImageRectRectI(graphics, image, x, y, w, h, 0, 0, w, h, UnitPixel, nullptr, nullptr, nullptr);
}

GpStatus GdipCreateCachedBitmap(GpBitmap* bitmap, GpGraphics* graphics, GpCachedBitmap** cachedBitmap) {
  if (!alive(graphics) || !cachedBitmap || !image_as_bitmap(reinterpret_cast<GpImage*>(bitmap))) return InvalidParameter;
  *cachedBitmap = nullptr;
  GpStatus s = Ok;
  cairo_surface_t* source = image_surface(reinterpret_cast<GpImage*>(bitmap), &s);
  if (!source) return s;
  // A copy of its own: the bitmap may change or go while the copy is used.
  cairo_surface_t* copy = platform::copy_image_surface(source, CAIRO_FORMAT_ARGB32);
  if (!copy) return OutOfMemory;
  auto* c = make_object<GpCachedBitmap>();
  if (!c) {
    cairo_surface_destroy(copy);
    return OutOfMemory;
  }
  c->pixels = SurfaceRef(copy);
  *cachedBitmap = c;
  return Ok;
}

GpStatus GdipDrawCachedBitmap(GpGraphics* graphics, GpCachedBitmap* cachedBitmap, INT x, INT y) {
  if (!alive(graphics) || !alive(cachedBitmap)) return InvalidParameter;
  return draw_surface_at(graphics, cachedBitmap->pixels.get(), x, y);
}

GpStatus GdipDeleteCachedBitmap(GpCachedBitmap* cachedBitmap) {
  if (!alive(cachedBitmap)) return InvalidParameter;
  destroy_object(cachedBitmap);
  return Ok;
}

GpStatus GdipCreateTexture(GpImage* image, INT raw_wrap, GpTexture** texture) {
  int w = 0, h = 0;
  WrapMode wrapmode;
  if (!texture || !image_size(image, &w, &h) || !enum_in(raw_wrap, WrapModeTile, WrapModeClamp, &wrapmode))
    return InvalidParameter;
  *texture = nullptr;
  GpStatus s = Ok;
  cairo_surface_t* source = image_surface(image, &s);
  if (!source) return s;
  GpBrush* brush = texture_brush_from_surface(source, 0, 0, w, h, wrapmode);
  if (!brush) return OutOfMemory;
  *texture = brush;
  return Ok;
}
