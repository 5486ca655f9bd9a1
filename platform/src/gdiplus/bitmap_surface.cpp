// Cairo views of a bitmap's pixels for drawing. An opaque bitmap is shown by
// a surface over its own buffer (premultiplied equals straight when every
// alpha is 255); any other gets a premultiplied copy.
#include "gdiplus/bitmap_surface.h"

#include <cmath>
#include <new>

#include "gdiplus/bitmap.h"
#include "gdiplus/draw_surface.h"
#include "gdiplus/halve.h"
#include "gdiplus/image_load.h"

namespace platform::gdiplus {
namespace {

void premultiply(const uint8_t* src, uint8_t* dst, size_t n) {
  for (size_t i = 0; i < n; ++i, src += 4, dst += 4) {
    unsigned a = src[3];
    if (a == 255) {
      dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
    } else {
      dst[0] = uint8_t((src[0] * a + 127) / 255);
      dst[1] = uint8_t((src[1] * a + 127) / 255);
      dst[2] = uint8_t((src[2] * a + 127) / 255);
      dst[3] = uint8_t(a);
    }
  }
}

uint8_t unscale(unsigned c, unsigned a) {
  unsigned v = (c * 255 + a / 2) / a;
  return uint8_t(v > 255 ? 255 : v);
}

// Returns whether every alpha is 255.
bool unpremultiply(const uint8_t* src, uint8_t* dst, size_t n) {
  bool opaque = true;
  for (size_t i = 0; i < n; ++i, src += 4, dst += 4) {
    unsigned a = src[3];
    if (a == 255) {
      if (src != dst) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
      continue;
    }
    opaque = false;
    if (a == 0) {
      dst[0] = dst[1] = dst[2] = dst[3] = 0;
    } else {
      dst[0] = unscale(src[0], a);
      dst[1] = unscale(src[1], a);
      dst[2] = unscale(src[2], a);
      dst[3] = uint8_t(a);
    }
  }
  return opaque;
}

}  // namespace

cairo_surface_t* surface_over_memory(codecs::PixelBuffer memory, int width, int height) {
  static const cairo_user_data_key_t kMemory{};
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (!memory || stride <= 0) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create_for_data(memory.get(), CAIRO_FORMAT_ARGB32, width, height, stride);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  auto* owner = new (std::nothrow) codecs::PixelBuffer(std::move(memory));
  if (!owner || cairo_surface_set_user_data(s, &kMemory, owner, [](void* m) {
        delete static_cast<codecs::PixelBuffer*>(m);
      }) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    delete owner;  // after the surface, which no longer reads it
    return nullptr;
  }
  return s;
}

namespace {

// A new ARGB32 surface over memory of its own, not cleared (the caller
// writes every pixel), from the big buffers kept for reuse; null on failure.
cairo_surface_t* surface_over_new_memory(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
  if (stride <= 0) return nullptr;
  return surface_over_memory(codecs::allocate_bytes(size_t(stride) * size_t(height)), width, height);
}

size_t pixel_count(const GpBitmap* b) { return size_t(b->width) * size_t(b->height); }

cairo_surface_t* wrapping_surface(GpBitmap* b) {
  if (!b->wrap) {
    // cairo_format_stride_for_width(ARGB32, w) is 4 x w, our own stride.
    b->wrap = cairo_image_surface_create_for_data(b->pixels, CAIRO_FORMAT_ARGB32, b->width, b->height, b->width * 4);
    if (cairo_surface_status(b->wrap) != CAIRO_STATUS_SUCCESS) {
      cairo_surface_destroy(b->wrap);
      b->wrap = nullptr;
    }
  } else {
    cairo_surface_mark_dirty(b->wrap);
  }
  return b->wrap;
}

// A new premultiplied copy of the pixels, or null.
cairo_surface_t* premultiplied_copy(GpBitmap* b) {
  cairo_surface_t* s = surface_over_new_memory(b->width, b->height);
  if (!s) return nullptr;
  if (cairo_image_surface_get_stride(s) != b->width * 4) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_flush(s);
  premultiply(b->pixels, cairo_image_surface_get_data(s), pixel_count(b));
  cairo_surface_mark_dirty(s);
  return s;
}

// Brings what was drawn into the pixels. While a Graphics still draws on the
// pixels in place (final false), a translucent result cannot stay there: its
// surface must remain premultiplied. Then the surface keeps that memory and
// the bitmap takes a new unpremultiplied buffer.
void take_drawing(GpBitmap* b, bool final) {
  cairo_surface_flush(b->drawing);
  if (b->drawing != b->wrap) {
    b->opaque = unpremultiply(cairo_image_surface_get_data(b->drawing), b->pixels, pixel_count(b));
    return;
  }
  if (codecs::all_opaque(b->pixels, pixel_count(b))) return;
  b->opaque = false;
  codecs::PixelBuffer copy;
  if (!final && b->owned) copy = codecs::allocate_pixels(b->width, b->height, false);
  if (!copy) {
    unpremultiply(b->pixels, b->pixels, pixel_count(b));
    return;
  }
  unpremultiply(b->pixels, copy.get(), pixel_count(b));
  b->drawing_memory = std::move(b->owned);
  b->owned = std::move(copy);
  b->pixels = b->owned.get();
  b->wrap = nullptr;  // now only the drawing surface, over the old memory
}

}  // namespace

Gdiplus::Status sync_pixels(GpBitmap* b) {
  if (!b->pixels && b->screen) {
    Gdiplus::Status s = decode_full_pixels(b);
    if (s != Gdiplus::Ok) return s;
    drop_reduced(b);  // it showed the smaller picture
  }
  if (b->draw_depth > 0 && b->drawing) take_drawing(b, false);
  return Gdiplus::Ok;
}

void drop_reduced(GpImage* image) {
  if (image->reduced) cairo_surface_destroy(image->reduced);
  image->reduced = nullptr;
  image->reduced_level = 0;
  image->reduced_wanted = 0;
}

void pixels_changed(GpBitmap* b) { pixels_changed_in(b, Gdiplus::Rect(0, 0, b->width, b->height)); }

void pixels_changed_in(GpBitmap* b, const Gdiplus::Rect& r, bool opaque_now) {
  b->pixels_touched = true;
  drop_reduced(b);
  if (b->premul) {
    cairo_surface_destroy(b->premul);
    b->premul = nullptr;
  }
  // Only the rectangle can have lost its opaqueness; only when it held the
  // last translucent pixel can the whole have gained it.
  bool rect_opaque = true;
  for (int y = r.Y; y < r.Y + r.Height && rect_opaque && !opaque_now; ++y)
    rect_opaque = codecs::all_opaque(b->pixels + (size_t(y) * b->width + r.X) * 4, size_t(r.Width));
  const bool whole = r.X == 0 && r.Y == 0 && r.Width == b->width && r.Height == b->height;
  if (!rect_opaque)
    b->opaque = false;
  else if (!b->opaque)
    b->opaque = whole || codecs::all_opaque(b->pixels, pixel_count(b));
  if (b->wrap) cairo_surface_mark_dirty_rectangle(b->wrap, r.X, r.Y, r.Width, r.Height);
  if (b->drawing && b->drawing != b->wrap) {
    // An open Graphics goes on drawing over the new pixels.
    cairo_surface_flush(b->drawing);
    uint8_t* drawn = cairo_image_surface_get_data(b->drawing);
    for (int y = r.Y; y < r.Y + r.Height; ++y) {
      const size_t at = (size_t(y) * b->width + r.X) * 4;
      premultiply(b->pixels + at, drawn + at, size_t(r.Width));
    }
    cairo_surface_mark_dirty_rectangle(b->drawing, r.X, r.Y, r.Width, r.Height);
  }
}

}  // namespace platform::gdiplus

namespace platform {

GpBitmap* image_as_bitmap(GpImage* image) { return gdiplus::live_bitmap(image); }

bool image_size(GpImage* image, int* width, int* height) {
  GpBitmap* b = gdiplus::live_bitmap(image);
  if (!b) return false;
  if (width) *width = b->width;
  if (height) *height = b->height;
  return true;
}

cairo_surface_t* bitmap_source_surface(GpBitmap* bitmap) {
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (!b || gdiplus::pixels_packed_by_lock(b) || gdiplus::sync_pixels(b) != Gdiplus::Ok) return nullptr;
  if (!b->owned) {
    // The caller's memory may have changed since we last looked.
    if (b->premul) {
      cairo_surface_destroy(b->premul);
      b->premul = nullptr;
    }
    b->opaque = codecs::all_opaque(b->pixels, gdiplus::pixel_count(b));
  }
  if (b->opaque) return gdiplus::wrapping_surface(b);
  if (!b->premul) b->premul = gdiplus::premultiplied_copy(b);
  return b->premul;
}

namespace {

// A reference to `from` reduced by 2^level: the bitmap's kept copy, or one
// built now and kept when the last paint wanted the same level. Null for the
// first paint that wants it (a picture drawn once is shrunk straight from its
// pixels, which costs about what building the copy would) and on failure.
cairo_surface_t* reduced_copy(GpBitmap* b, cairo_surface_t* from, int level) {
  if (b->reduced && b->reduced_level == level) return cairo_surface_reference(b->reduced);
  if (b->reduced_wanted != level) {
    b->reduced_wanted = level;
    return nullptr;
  }
  const int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
  cairo_surface_t* s = gdiplus::surface_over_new_memory(reduced_size(w, level), reduced_size(h, level));
  if (!s) return nullptr;
  cairo_surface_flush(from);
  cairo_surface_flush(s);
  if (!reduce_pixels(cairo_image_surface_get_data(from), w, h, cairo_image_surface_get_stride(from), level,
                     cairo_image_surface_get_data(s), cairo_image_surface_get_stride(s))) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  cairo_surface_mark_dirty(s);
  if (b->reduced) cairo_surface_destroy(b->reduced);
  b->reduced = cairo_surface_reference(s);
  b->reduced_level = level;
  return s;
}

}  // namespace

Gdiplus::Status bitmap_full_pixels(GpBitmap* bitmap) {
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (!b) return Gdiplus::InvalidParameter;
  if (b->pixels || !b->screen) return Gdiplus::Ok;
  return gdiplus::sync_pixels(b);
}

PaintSource bitmap_paint_source(GpBitmap* bitmap, double sx, double sy, double sw, double sh, double dw, double dh,
                                bool footprint) {
  PaintSource out;
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (!b) return out;
  cairo_surface_t* from = nullptr;
  if (!b->pixels && b->screen) {
    out.scale_x = out.scale_y = b->screen_scale;
    // A destination larger than the smaller picture holds wants the full
    // pixels; when they cannot be had the smaller picture still shows.
    const bool enough = sw * out.scale_x + 1e-6 >= std::fabs(dw) && sh * out.scale_y + 1e-6 >= std::fabs(dh);
    if (enough || gdiplus::sync_pixels(b) != Gdiplus::Ok) from = cairo_surface_reference(b->screen);
  }
  if (!from) {
    out.scale_x = out.scale_y = 1;
    from = bitmap_source_surface(b);
    if (!from) return out;
    cairo_surface_reference(from);
  }
  // Only our own pixels, while nothing else can change them, have a copy.
  const bool ours = from == b->screen || (b->owned && !b->locked && b->draw_depth == 0);
  const int w = cairo_image_surface_get_width(from), h = cairo_image_surface_get_height(from);
  const double px = sx * out.scale_x, py = sy * out.scale_y, pw = sw * out.scale_x, ph = sh * out.scale_y;
  const bool inside = px >= 0 && py >= 0 && pw > 0 && ph > 0 && px + pw <= w + 1e-6 && py + ph <= h + 1e-6;
  const int level = footprint && ours && inside ? reduction_level(pw, ph, dw, dh, kReducedLevels) : 0;
  if (cairo_surface_t* reduced = level > 0 ? reduced_copy(b, from, level) : nullptr) {
    cairo_surface_destroy(from);
    from = reduced;
    out.scale_x /= 1 << level;
    out.scale_y /= 1 << level;
  }
  out.surface = from;
  out.opaque = b->opaque;
  return out;
}

cairo_surface_t* bitmap_begin_draw(GpBitmap* bitmap) {
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (!b || b->locked || bitmap_full_pixels(b) != Gdiplus::Ok) return nullptr;
  // What is drawn from now on changes the pixels.
  gdiplus::drop_reduced(b);
  b->pixels_touched = true;
  if (b->draw_depth > 0) {
    ++b->draw_depth;
    return b->drawing;
  }
  if (!b->owned) b->opaque = codecs::all_opaque(b->pixels, gdiplus::pixel_count(b));
  if (b->opaque) {
    b->drawing = gdiplus::wrapping_surface(b);
  } else if (b->premul && b->owned) {
    b->drawing = b->premul;  // the cached copy becomes the working copy
    b->premul = nullptr;
  } else {
    b->drawing = gdiplus::premultiplied_copy(b);
  }
  if (!b->drawing) return nullptr;
  b->draw_depth = 1;
  return b->drawing;
}

void bitmap_end_draw(GpBitmap* bitmap) {
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (!b || b->draw_depth == 0) return;
  if (--b->draw_depth > 0) return;
  gdiplus::take_drawing(b, true);
  if (b->premul) cairo_surface_destroy(b->premul);
  b->premul = nullptr;
  if (b->drawing != b->wrap) {
    if (!b->opaque && b->owned && !b->drawing_memory)
      b->premul = b->drawing;  // still a faithful premultiplied copy
    else
      cairo_surface_destroy(b->drawing);
    b->drawing_memory.reset();
  } else {
    cairo_surface_mark_dirty(b->wrap);
  }
  b->drawing = nullptr;
}

void bitmap_resolution(GpBitmap* bitmap, float* dpi_x, float* dpi_y) {
  GpBitmap* b = gdiplus::live_bitmap(bitmap);
  if (dpi_x) *dpi_x = b ? b->dpi_x : 96.0f;
  if (dpi_y) *dpi_y = b ? b->dpi_y : 96.0f;
}

}  // namespace platform
