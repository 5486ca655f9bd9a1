// Device-dependent bitmaps: cairo image surfaces in the window stores' format.
#include "gdi/dc_surface.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {

HBITMAP add_bitmap(cairo_surface_t* adopted) {
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::bitmap;
  obj->bitmap.surface = SurfaceRef(adopted);
  return static_cast<HBITMAP>(add_object(std::move(obj)));
}

}  // namespace platform::gdi

namespace platform {
cairo_surface_t* gdi_bitmap_surface(HBITMAP h) {
  gdi::GdiObject* o = gdi::object_of_kind(h, gdi::ObjectKind::bitmap);
  return o ? o->bitmap.surface.get() : nullptr;
}
}  // namespace platform

using namespace platform::gdi;

// Always a colour bitmap, whatever the DC holds: nothing here draws in
// monochrome.
HBITMAP CreateCompatibleBitmap(HDC h, int width, int height) {
  if (h && !dc(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (width < 0 || height < 0 || width > 32767 || height > 32767) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (width == 0 || height == 0) return static_cast<HBITMAP>(default_bitmap());
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return add_bitmap(s);
}
