// Block transfers between device contexts.
#include <algorithm>

#include "gdi/gdi_state.h"

#define PATCOPY 0x00F00021u

using namespace platform::gdi;

namespace {

BOOL fill_solid(DeviceContext& d, int x, int y, int w, int h, COLORREF color) {
  cairo_t* cr = begin_drawing(d);
  if (!cr) return FALSE;
  set_source_colorref(cr, color);
  // The SOURCE operator replaces the destination's pixels instead of blending over them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, x, y, w, h);
  cairo_fill(cr);
  cairo_destroy(cr);
  return TRUE;
}

// A brush that gives no source, such as a null brush, leaves the pixels alone, and the call still
// succeeds.
BOOL fill_brush(DeviceContext& d, int x, int y, int w, int h) {
  cairo_t* cr = begin_drawing(d);
  if (!cr) return FALSE;
  if (set_brush_source(cr, static_cast<HBRUSH>(d.brush))) {
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, x, y, w, h);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return TRUE;
}

BOOL copy(DeviceContext& dst, int x, int y, int w, int h, DeviceContext& src, int sx, int sy) {
  cairo_surface_t* from = src.surface;
  if (!from || !dst.surface || cairo_surface_get_type(from) != CAIRO_SURFACE_TYPE_IMAGE) return FALSE;
  // Only what the source has is copied; the rest of the destination stays.
  int sw = cairo_image_surface_get_width(from), sh = cairo_image_surface_get_height(from);
  // Clips the wanted rectangle to the source. With sx = -10, w = 50, x = 20 and a source 100 wide,
  // x0 is 0 and x1 is 40.
  int x0 = std::max(sx, 0), y0 = std::max(sy, 0);
  int x1 = std::min(sx + w, sw), y1 = std::min(sy + h, sh);
  // A rectangle wholly outside the source copies nothing and counts as success.
  if (x1 <= x0 || y1 <= y0) return TRUE;
  // The destination moves by as much as was clipped from the left and top: in the example dx is 30
  // and cw is 40.
  int dx = x + (x0 - sx), dy = y + (y0 - sy);
  int cw = x1 - x0, ch = y1 - y0;

  cairo_surface_t* staged = nullptr;
  if (from == dst.surface) {
    // Overlapping copies within one surface go through a copy of the source.
    staged = cairo_surface_create_similar_image(from, cairo_image_surface_get_format(from), cw, ch);
    cairo_t* s = cairo_create(staged);
    // The negative offset puts source pixel x0,y0 at the corner of the staging surface, which is
    // why x0 and y0 become 0 below.
    cairo_set_source_surface(s, from, -x0, -y0);
    cairo_set_operator(s, CAIRO_OPERATOR_SOURCE);
    cairo_paint(s);
    cairo_destroy(s);
    from = staged;
    x0 = y0 = 0;
  }
  cairo_t* cr = begin_drawing(dst);
  // Cairo places the surface's origin, not the rectangle's, so x0 and y0 are subtracted to make
  // that source pixel land on dx,dy.
  cairo_set_source_surface(cr, from, dx - x0, dy - y0);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, dx, dy, cw, ch);
  cairo_fill(cr);
  cairo_destroy(cr);
  if (staged) cairo_surface_destroy(staged);
  return TRUE;
}

}  // namespace

BOOL BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int sx, int sy, DWORD rop) {
  DeviceContext* d = dc(dst);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Tested before the operation code, so an empty rectangle succeeds whatever `rop` and `src` are.
  if (w <= 0 || h <= 0) return TRUE;
  switch (rop) {
    case BLACKNESS: return fill_solid(*d, x, y, w, h, RGB(0, 0, 0));
    case WHITENESS: return fill_solid(*d, x, y, w, h, RGB(255, 255, 255));
    case PATCOPY: return fill_brush(*d, x, y, w, h);
    case SRCCOPY: {
      // Only SRCCOPY looks at the source context; the fills above work with a null `src`.
      DeviceContext* s = dc(src);
      if (!s) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
      }
      return copy(*d, x, y, w, h, *s, sx, sy);
    }
    default:
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
  }
}
