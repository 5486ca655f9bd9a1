// Device-dependent bitmaps: cairo image surfaces in the window stores' format.
#include <platform/resources.h>

#include "core/surface_copy.h"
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

// A bitmap resource of the program, by number. Transparent parts of the PNG
// come out black: a GDI bitmap has no alpha.
HBITMAP LoadBitmapW(HINSTANCE, LPCWSTR name) {
  UINT id = 0;
  const platform::BitmapResource* res = platform::resource_number(name, &id) ? platform::find_bitmap_resource(id) : nullptr;
  cairo_surface_t* png = res ? platform::load_embedded_png(res->image) : nullptr;
  if (!png) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  cairo_surface_t* rgb = platform::copy_image_surface(png, CAIRO_FORMAT_RGB24);
  cairo_surface_destroy(png);
  if (!rgb) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  return add_bitmap(rgb);
}
