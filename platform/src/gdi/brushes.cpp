// Solid and pattern brushes, and how a brush paints with cairo.
#include "core/surface_copy.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// COLOR_x + 1 in place of a brush names that system colour; -1 otherwise.
int system_color_of(HBRUSH h) {
  auto value = reinterpret_cast<uintptr_t>(h);
  if (value < 1 || value > COLOR_MENUBAR + 1) return -1;
  int index = static_cast<int>(value - 1);
  return GetSysColorBrush(index) ? index : -1;
}

}  // namespace

bool is_brush(HBRUSH h) { return system_color_of(h) >= 0 || object_of_kind(h, ObjectKind::brush); }

bool set_brush_source(cairo_t* cr, HBRUSH h) {
  if (int index = system_color_of(h); index >= 0) {
    set_source_colorref(cr, GetSysColor(index));
    return true;
  }
  GdiObject* o = object_of_kind(h, ObjectKind::brush);
  if (!o || o->brush.null) return false;
  if (cairo_surface_t* tile = o->brush.pattern.get()) {
    // Tiles start at the device origin, whatever is filled.
    cairo_pattern_t* p = cairo_pattern_create_for_surface(tile);
    cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
    cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
    cairo_set_source(cr, p);
    cairo_pattern_destroy(p);
  } else {
    set_source_colorref(cr, o->brush.color);
  }
  return true;
}

}  // namespace platform::gdi

using namespace platform::gdi;

HBRUSH CreateSolidBrush(COLORREF color) {
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::brush;
  obj->brush.color = color & 0xFFFFFF;
  return static_cast<HBRUSH>(add_object(std::move(obj)));
}

// The brush keeps its own copy of the pixels, so the bitmap may change or be
// deleted afterwards.
HBRUSH CreatePatternBrush(HBITMAP bitmap) {
  GdiObject* b = object_of_kind(bitmap, ObjectKind::bitmap);
  if (!b) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  cairo_surface_t* copy = platform::copy_image_surface(b->bitmap.surface.get(), CAIRO_FORMAT_RGB24);
  if (!copy) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::brush;
  obj->brush.pattern = SurfaceRef(copy);
  return static_cast<HBRUSH>(add_object(std::move(obj)));
}
