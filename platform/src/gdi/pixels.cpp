// Reading and writing single pixels of what a DC draws on.
#include "gdi/gdi_state.h"

using namespace platform::gdi;

namespace {

// The 32-bit pixel at (x, y), or null when the point is outside the surface
// or the DC's clip, or the surface is not a 32-bit image.
uint32_t* pixel_at(const DeviceContext& d, int x, int y) {
  cairo_surface_t* s = d.surface;
  if (!s || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
  cairo_format_t f = cairo_image_surface_get_format(s);
  if (f != CAIRO_FORMAT_RGB24 && f != CAIRO_FORMAT_ARGB32) return nullptr;
  if (x < 0 || y < 0 || x >= cairo_image_surface_get_width(s) || y >= cairo_image_surface_get_height(s))
    return nullptr;
  if (d.clip && (x < d.clip->left || x >= d.clip->right || y < d.clip->top || y >= d.clip->bottom))
    return nullptr;
  cairo_surface_flush(s);
  unsigned char* row = cairo_image_surface_get_data(s) + static_cast<size_t>(y) * cairo_image_surface_get_stride(s);
  return reinterpret_cast<uint32_t*>(row) + x;
}

}  // namespace

COLORREF GetPixel(HDC h, int x, int y) {
  DeviceContext* d = dc(h);
  if (!d) return CLR_INVALID;
  uint32_t* p = pixel_at(*d, x, y);
  if (!p) return CLR_INVALID;
  uint32_t v = *p;
  unsigned r = (v >> 16) & 0xFF, g = (v >> 8) & 0xFF, b = v & 0xFF;
  if (cairo_image_surface_get_format(d->surface) == CAIRO_FORMAT_ARGB32) {
    unsigned a = v >> 24;
    if (a == 0) return RGB(0, 0, 0);
    if (a < 255) {
      r = (r * 255 + a / 2) / a;
      g = (g * 255 + a / 2) / a;
      b = (b * 255 + a / 2) / a;
    }
  }
  return RGB(r, g, b);
}

COLORREF SetPixel(HDC h, int x, int y, COLORREF color) {
  DeviceContext* d = dc(h);
  if (!d) return CLR_INVALID;
  uint32_t* p = pixel_at(*d, x, y);
  if (!p) return CLR_INVALID;
  *p = 0xFF000000u | (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
  cairo_surface_mark_dirty_rectangle(d->surface, x, y, 1, 1);
  return color & 0xFFFFFF;
}
