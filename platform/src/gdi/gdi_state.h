// The GDI side's objects and device contexts behind their handles.
#pragma once

#include <cairo.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <platform/gdi.h>

namespace platform::gdi {

// A cairo surface reference that is released with its owner.
class SurfaceRef {
 public:
  SurfaceRef() = default;
  explicit SurfaceRef(cairo_surface_t* adopted) : s_(adopted) {}
  SurfaceRef(const SurfaceRef&) = delete;
  SurfaceRef& operator=(const SurfaceRef&) = delete;
  SurfaceRef& operator=(SurfaceRef&& other) noexcept {
    std::swap(s_, other.s_);
    return *this;
  }
  ~SurfaceRef() {
    if (s_) cairo_surface_destroy(s_);
  }
  cairo_surface_t* get() const { return s_; }

 private:
  cairo_surface_t* s_ = nullptr;
};

enum class ObjectKind { bitmap, brush, pen, font };

struct Bitmap {
  SurfaceRef surface;  // CAIRO_FORMAT_RGB24
  int bits_pixel = 32;
};

struct Brush {
  bool null = false;                // draws nothing (NULL_BRUSH)
  COLORREF color = 0;               // solid brushes
  SurfaceRef pattern;               // pattern brushes: a private copy of the bitmap
};

struct Pen {
  bool null = false;
  COLORREF color = 0;
};

struct Font {
  std::string family;  // a family list, as fontconfig takes it
  int pixel_height = 16;
  int weight = 400;
};

struct GdiObject {
  ObjectKind kind;
  bool stock = false;    // never deleted; not counted as live
  int selected = 0;      // DCs that hold it now; a selected object cannot be deleted
  Bitmap bitmap;
  Brush brush;
  Pen pen;
  Font font;
};

struct DeviceContext {
  bool memory = false;
  cairo_surface_t* surface = nullptr;  // window store (not owned) or the selected bitmap's
  HWND window = nullptr;
  HGDIOBJ bitmap = nullptr;  // memory DCs
  HGDIOBJ brush = nullptr;
  HGDIOBJ pen = nullptr;
  HGDIOBJ font = nullptr;
  COLORREF text_color = 0x000000;
  COLORREF bk_color = 0xFFFFFF;
  int bk_mode = OPAQUE;
  std::optional<RECT> clip;  // device coordinates
};

GdiObject* object(HGDIOBJ h);
GdiObject* object_of_kind(HGDIOBJ h, ObjectKind kind);
DeviceContext* dc(HDC h);
HGDIOBJ add_object(std::unique_ptr<GdiObject> obj);
// Stock objects are never deleted and do not count as live.
HGDIOBJ make_stock(std::unique_ptr<GdiObject> obj);
HGDIOBJ stock_object(int index);
HGDIOBJ default_bitmap();
// A new bitmap owning `adopted` (an RGB24 image surface).
HBITMAP add_bitmap(cairo_surface_t* adopted);

// A cairo context on the DC's surface, clipped to the DC's clip; null when the
// DC has nothing to draw on.
cairo_t* begin_drawing(const DeviceContext& d);

// A brush handle or a COLOR_x + 1 value naming a system colour.
bool is_brush(HBRUSH brush);
// Sets `cr`'s source to the brush; false for a brush that draws nothing.
bool set_brush_source(cairo_t* cr, HBRUSH brush);

inline void set_source_colorref(cairo_t* cr, COLORREF c) {
  cairo_set_source_rgb(cr, (c & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, ((c >> 16) & 0xFF) / 255.0);
}

// Screen facts for GetDeviceCaps.
struct ScreenFacts {
  int width;
  int height;
  int bits_per_pixel;
  int refresh_hz;
};
ScreenFacts screen_facts();

}  // namespace platform::gdi
