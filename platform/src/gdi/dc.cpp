// Device contexts: on a window's store, or in memory on a selected bitmap.
#include "core/handles.h"
#include "gdi/dc_surface.h"
#include "gdi/gdi_state.h"

namespace platform::gdi {
namespace {

// Maps HDC handles to DeviceContext objects and keeps the selection counts of the GDI objects they
// hold. CreateCompatibleDC and create_surface_dc both start from new_dc and then supply a surface,
// the default bitmap's or the caller's. Both ways of releasing a context run deselect_all first,
// because DeleteObject relies on those counts. Drawing code gets a clipped cairo context from
// begin_drawing, while the colour and mode calls go through with_dc.
HandleTable<DeviceContext>& dcs() {
  static HandleTable<DeviceContext> table(0x10000000);
  return table;
}

std::unique_ptr<DeviceContext> new_dc() {
  auto d = std::make_unique<DeviceContext>();
  d->brush = stock_object(WHITE_BRUSH);
  d->pen = stock_object(BLACK_PEN);
  d->font = stock_object(SYSTEM_FONT);
  for (HGDIOBJ h : {d->brush, d->pen, d->font}) ++object(h)->selected;
  return d;
}

void deselect_all(DeviceContext& d) {
  // A surface DC has no bitmap; its null handle resolves to no object and is skipped.
  for (HGDIOBJ h : {d.bitmap, d.brush, d.pen, d.font})
    if (GdiObject* o = object(h)) --o->selected;
}

}  // namespace

DeviceContext* dc(HDC h) { return h ? dcs().get(h) : nullptr; }

cairo_t* begin_drawing(const DeviceContext& d) {
  // cairo_create reports failure through a context in an error state, not through null, so the
  // status is tested first. The caller must cairo_destroy the context it gets.
  if (!d.surface || cairo_surface_status(d.surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(d.surface);
  if (d.clip) {
    const RECT& c = *d.clip;
    cairo_rectangle(cr, c.left, c.top, c.right - c.left, c.bottom - c.top);
    cairo_clip(cr);
  }
  return cr;
}

}  // namespace platform::gdi

namespace platform {

using namespace gdi;

HDC create_surface_dc(cairo_surface_t* surface, HWND window) {
  auto d = new_dc();
  d->surface = surface;
  d->window = window;
  return dcs().add<HDC>(std::move(d));
}

void release_surface_dc(HDC h) {
  if (DeviceContext* d = dc(h)) {
    // Must run before remove, as d is not to be used once its handle is gone.
    deselect_all(*d);
    dcs().remove(h);
  }
}

cairo_surface_t* dc_surface(HDC h) {
  DeviceContext* d = dc(h);
  return d ? d->surface : nullptr;
}

HWND dc_window(HDC h) {
  DeviceContext* d = dc(h);
  return d ? d->window : nullptr;
}

void set_dc_clip_rect(HDC h, const RECT* clip) {
  if (DeviceContext* d = dc(h)) {
    if (clip)
      d->clip = *clip;
    else
      d->clip.reset();
  }
}

bool dc_clip_rect(HDC h, RECT* clip) {
  DeviceContext* d = dc(h);
  if (!d || !d->clip) return false;
  if (clip) *clip = *d->clip;
  return true;
}

size_t gdi_dc_count() { return dcs().size(); }

}  // namespace platform

using namespace platform::gdi;

HDC CreateCompatibleDC(HDC h) {
  // Null means no reference DC. Another handle is only checked; no attributes are copied from it.
  if (h && !dc(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  auto d = new_dc();
  d->memory = true;
  d->bitmap = default_bitmap();
  GdiObject* b = object(d->bitmap);
  // new_dc counted the brush, pen and font but not a bitmap, so this adds the count deselect_all
  // takes back.
  ++b->selected;
  d->surface = b->bitmap.surface.get();
  return dcs().add<HDC>(std::move(d));
}

BOOL DeleteDC(HDC h) {
  DeviceContext* d = dc(h);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  deselect_all(*d);
  dcs().remove(h);
  return TRUE;
}

namespace {
// T is deduced from failed, and f's result is converted to it.
template <typename T, typename F>
T with_dc(HDC h, T failed, F f) {
  DeviceContext* d = dc(h);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return failed;
  }
  return f(*d);
}
}  // namespace

COLORREF SetTextColor(HDC h, COLORREF c) {
  return with_dc(h, CLR_INVALID, [c](DeviceContext& d) {
    COLORREF old = d.text_color;
    // Masking keeps a stored colour from equalling CLR_INVALID: 0xFFFFFFFF is kept as 0xFFFFFF.
    d.text_color = c & 0xFFFFFF;
    return old;
  });
}

COLORREF GetTextColor(HDC h) {
  return with_dc(h, CLR_INVALID, [](DeviceContext& d) { return d.text_color; });
}

COLORREF SetBkColor(HDC h, COLORREF c) {
  return with_dc(h, CLR_INVALID, [c](DeviceContext& d) {
    COLORREF old = d.bk_color;
    d.bk_color = c & 0xFFFFFF;
    return old;
  });
}

COLORREF GetBkColor(HDC h) {
  return with_dc(h, CLR_INVALID, [](DeviceContext& d) { return d.bk_color; });
}

int SetBkMode(HDC h, int mode) {
  // 0 can mark failure because TRANSPARENT is 1 and OPAQUE is 2.
  if (mode != TRANSPARENT && mode != OPAQUE) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return with_dc(h, 0, [mode](DeviceContext& d) {
    int old = d.bk_mode;
    d.bk_mode = mode;
    return old;
  });
}

int GetBkMode(HDC h) {
  return with_dc(h, 0, [](DeviceContext& d) { return d.bk_mode; });
}
