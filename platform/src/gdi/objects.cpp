// The handle tables of GDI objects and device contexts; stock objects,
// selecting and deleting.
#include <array>

#include "core/handles.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// Far apart from each other and above every COLOR_x + 1 value, which FillRect
// takes in place of a brush.
HandleTable<GdiObject>& objects() {
  static HandleTable<GdiObject> table(0x20000000);
  return table;
}

// Entries added by make_stock, which share the table with ordinary objects; gdi_object_count
// subtracts them.
size_t stock_count = 0;

HGDIOBJ make_stock_brush(bool null, COLORREF color) {
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::brush;
  obj->brush.null = null;
  obj->brush.color = color;
  return make_stock(std::move(obj));
}

HGDIOBJ make_stock_pen(bool null, COLORREF color) {
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::pen;
  obj->pen.null = null;
  obj->pen.color = color;
  return make_stock(std::move(obj));
}

HGDIOBJ make_stock_font(const char* family, int pixel_height, int weight) {
  auto obj = std::make_unique<GdiObject>();
  obj->kind = ObjectKind::font;
  obj->font.family = family;
  obj->font.pixel_height = pixel_height;
  obj->font.weight = weight;
  return make_stock(std::move(obj));
}

// Makes a new object on every call, so callers go through stock_object, which caches the handle.
// An index without a case gives null.
HGDIOBJ make_stock_object(int index) {
  switch (index) {
    case WHITE_BRUSH: return make_stock_brush(false, RGB(255, 255, 255));
    case LTGRAY_BRUSH: return make_stock_brush(false, RGB(192, 192, 192));
    case GRAY_BRUSH: return make_stock_brush(false, RGB(128, 128, 128));
    case DKGRAY_BRUSH: return make_stock_brush(false, RGB(64, 64, 64));
    case BLACK_BRUSH: return make_stock_brush(false, RGB(0, 0, 0));
    case NULL_BRUSH: return make_stock_brush(true, 0);
    case WHITE_PEN: return make_stock_pen(false, RGB(255, 255, 255));
    case BLACK_PEN: return make_stock_pen(false, RGB(0, 0, 0));
    case NULL_PEN: return make_stock_pen(true, 0);
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    // The three indexes share these settings, but stock_object caches by index, so each gets its
    // own handle.
    case SYSTEM_FIXED_FONT: return make_stock_font("Monospace", 13, 400);
    case ANSI_VAR_FONT:
    case DEFAULT_GUI_FONT: return make_stock_font("MS Shell Dlg", 11, 400);
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT: return make_stock_font("Sans", 13, 700);
    default: return nullptr;
  }
}

}  // namespace

HGDIOBJ add_object(std::unique_ptr<GdiObject> obj) { return objects().add<HGDIOBJ>(std::move(obj)); }

HGDIOBJ make_stock(std::unique_ptr<GdiObject> obj) {
  obj->stock = true;
  ++stock_count;
  return add_object(std::move(obj));
}

GdiObject* object(HGDIOBJ h) { return h ? objects().get(h) : nullptr; }

// An unknown handle and a handle of another kind both give null.
GdiObject* object_of_kind(HGDIOBJ h, ObjectKind kind) {
  GdiObject* o = object(h);
  return o && o->kind == kind ? o : nullptr;
}

// The 1 x 1 monochrome bitmap every memory DC starts with; drawing on it is
// harmless and it is never deleted.
HGDIOBJ default_bitmap() {
  // The lambda runs once, so all memory DCs share this bitmap and its selected count can exceed 1.
  static HGDIOBJ h = [] {
    auto obj = std::make_unique<GdiObject>();
    obj->kind = ObjectKind::bitmap;
    obj->bitmap.surface = SurfaceRef(cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1));
    // The surface above is still RGB24; 1 is just the depth that GetObjectW reports.
    obj->bitmap.bits_pixel = 1;
    return make_stock(std::move(obj));
  }();
  return h;
}

HGDIOBJ stock_object(int index) {
  // Entries start null, meaning not made yet. The array ends at DEFAULT_GUI_FONT, the highest
  // index accepted.
  static std::array<HGDIOBJ, DEFAULT_GUI_FONT + 1> made{};
  if (index < 0 || index > DEFAULT_GUI_FONT) return nullptr;
  if (!made[index]) made[index] = make_stock_object(index);
  return made[index];
}

}  // namespace platform::gdi

using namespace platform::gdi;

HGDIOBJ GetStockObject(int index) { return stock_object(index); }

DWORD GetObjectType(HGDIOBJ h) {
  // The handle may belong to either table, so objects are tried first and device contexts after
  // them.
  if (GdiObject* o = object(h)) {
    switch (o->kind) {
      case ObjectKind::bitmap: return OBJ_BITMAP;
      case ObjectKind::brush: return OBJ_BRUSH;
      case ObjectKind::pen: return OBJ_PEN;
      case ObjectKind::font: return OBJ_FONT;
    }
  }
  if (DeviceContext* d = dc(static_cast<HDC>(h))) return d->memory ? OBJ_MEMDC : OBJ_DC;
  SetLastError(ERROR_INVALID_HANDLE);
  return 0;
}

// Puts the object into the DC's slot for its kind and returns the handle that was there, which the
// caller can select again to restore it. A failed call leaves the DC as it was.
HGDIOBJ SelectObject(HDC h, HGDIOBJ obj_handle) {
  DeviceContext* d = dc(h);
  GdiObject* o = object(obj_handle);
  if (!d || !o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  HGDIOBJ* slot = nullptr;
  switch (o->kind) {
    case ObjectKind::bitmap:
      // Only memory DCs hold bitmaps, and a bitmap lives in one DC at a time.
      if (!d->memory) return nullptr;
      // Selecting the bitmap this DC already holds is allowed, and a stock bitmap may sit in
      // several DCs at once. Another bitmap with a count above 0 is refused without setting an
      // error.
      if (obj_handle != d->bitmap && o->selected > 0 && !o->stock) return nullptr;
      slot = &d->bitmap;
      break;
    case ObjectKind::brush: slot = &d->brush; break;
    case ObjectKind::pen: slot = &d->pen; break;
    case ObjectKind::font: slot = &d->font; break;
  }
  HGDIOBJ previous = *slot;
  // Reselecting the same object is harmless: its count goes from 1 to 0 and back to 1.
  if (GdiObject* p = object(previous)) --p->selected;
  ++o->selected;
  *slot = obj_handle;
  // Drawing uses d->surface and not the bitmap slot, so the two must change together.
  if (o->kind == ObjectKind::bitmap) d->surface = o->bitmap.surface.get();
  return previous;
}

BOOL DeleteObject(HGDIOBJ h) {
  GdiObject* o = object(h);
  if (!o) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (o->stock) return TRUE;
  // Refused without an error code; the object must first be replaced in its DC, or the DC deleted.
  if (o->selected > 0) return FALSE;
  objects().remove(h);
  return TRUE;
}

int GetObjectW(HANDLE h, int size, LPVOID out) {
  GdiObject* o = object(h);
  if (!o || o->kind != ObjectKind::bitmap) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Without a buffer this is a size query, and size is ignored.
  if (!out) return sizeof(BITMAP);
  if (size < static_cast<int>(sizeof(BITMAP))) return 0;
  cairo_surface_t* s = o->bitmap.surface.get();
  // Zeroed first, so the fields not set below, such as bmBits, are 0 or null.
  BITMAP bm{};
  bm.bmWidth = cairo_image_surface_get_width(s);
  bm.bmHeight = cairo_image_surface_get_height(s);
  bm.bmBitsPixel = static_cast<WORD>(o->bitmap.bits_pixel);
  bm.bmPlanes = 1;
  // Rounds the bits up to 16-bit words: 3 pixels of 32 bits are 96 bits, (96 + 15) / 16 = 6 words,
  // 12 bytes. The 1 x 1 default bitmap gives 1 word, 2 bytes. This is computed separately from
  // cairo's stride.
  bm.bmWidthBytes = (bm.bmWidth * bm.bmBitsPixel + 15) / 16 * 2;  // rows of whole words
  *static_cast<BITMAP*>(out) = bm;
  return sizeof(BITMAP);
}

namespace platform {
size_t gdi_object_count() { return gdi::objects().size() - gdi::stock_count; }
}  // namespace platform
