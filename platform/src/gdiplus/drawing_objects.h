// The insides of the drawing objects behind the opaque Gp* pointers.
#pragma once

#include <cairo.h>

#include <new>
#include <string>
#include <vector>

#include <platform/gdiplus.h>

#include "gdiplus/session.h"

namespace platform {
using Gdiplus::ARGB;

// A cairo surface reference that counts itself.
class SurfaceRef {
 public:
  SurfaceRef() = default;
  explicit SurfaceRef(cairo_surface_t* adopted) : s_(adopted) {}
  SurfaceRef(const SurfaceRef& o) : s_(o.s_ ? cairo_surface_reference(o.s_) : nullptr) {}
  SurfaceRef& operator=(const SurfaceRef& o) {
    if (this != &o) {
      reset();
      s_ = o.s_ ? cairo_surface_reference(o.s_) : nullptr;
    }
    return *this;
  }
  ~SurfaceRef() { reset(); }
  void reset() {
    if (s_) cairo_surface_destroy(s_);
    s_ = nullptr;
  }
  cairo_surface_t* get() const { return s_; }
  explicit operator bool() const { return s_ != nullptr; }

 private:
  cairo_surface_t* s_ = nullptr;
};

// What fills an area: one of the four brush kinds, in device pixels.
struct BrushData {
  enum Kind { Solid, Hatch, Texture, Linear } kind = Solid;
  ARGB color = 0xFF000000;  // Solid
  int hatch_style = 0;      // Hatch
  ARGB fore = 0, back = 0;  // Hatch
  SurfaceRef tile;          // Texture: a private ARGB32 copy of the image
  int wrap = Gdiplus::WrapModeTile;
  Gdiplus::PointF p1, p2;   // Linear
  ARGB color1 = 0, color2 = 0;
};

// A new cairo pattern painting the brush (caller destroys it), or null.
cairo_pattern_t* brush_pattern(const BrushData& brush);
// True when every pixel the brush paints is opaque.
bool brush_is_opaque(const BrushData& brush);

}  // namespace platform

struct GpGraphics {
  platform::SurfaceRef surface;  // what is drawn on
  cairo_t* cr = nullptr;
  GpBitmap* bitmap = nullptr;    // the bitmap drawn into, or null for a DC
  void (*on_delete)(GpGraphics*) = nullptr;  // hands the pixels back to the target
  double dpi_x = 96, dpi_y = 96;
  Gdiplus::SmoothingMode smoothing;
  Gdiplus::InterpolationMode interpolation;
};

struct GpBrush {
  platform::BrushData data;
};

struct GpPen {
  platform::BrushData brush;
  float width = 1;
  Gdiplus::Unit unit = Gdiplus::UnitWorld;
  Gdiplus::PenAlignment alignment = Gdiplus::PenAlignmentCenter;
  Gdiplus::LineCap start_cap = Gdiplus::LineCapFlat, end_cap = Gdiplus::LineCapFlat;
  Gdiplus::LineJoin join = Gdiplus::LineJoinMiter;
  float miter_limit = 10;
};

struct PathFigure {
  std::vector<Gdiplus::PointF> points;
  bool closed = false;
};

struct GpPath {
  Gdiplus::FillMode fill_mode = Gdiplus::FillModeAlternate;
  std::vector<PathFigure> figures;
  bool start_new = true;  // the next point opens a new figure
};

struct GpFontFamily {
  std::string name;  // UTF-8, as fontconfig knows it (an alias name is fine)
};

struct GpFont {
  std::string family;
  float size = 0;
  int style = 0;
  Gdiplus::Unit unit = Gdiplus::UnitPoint;
};

struct GpStringFormat {
  int flags = 0;
  Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
  Gdiplus::StringAlignment line_align = Gdiplus::StringAlignmentNear;
};

struct GpCachedBitmap {
  platform::SurfaceRef pixels;  // premultiplied ARGB32
};

namespace platform {

// The session's record of live objects counts each kind apart.
inline gdiplus::ObjectKind object_kind(const GpGraphics*) { return gdiplus::ObjectKind::Graphics; }
inline gdiplus::ObjectKind object_kind(const GpPen*) { return gdiplus::ObjectKind::Pen; }
inline gdiplus::ObjectKind object_kind(const GpBrush*) { return gdiplus::ObjectKind::Brush; }
inline gdiplus::ObjectKind object_kind(const GpPath*) { return gdiplus::ObjectKind::Path; }
inline gdiplus::ObjectKind object_kind(const GpFontFamily*) { return gdiplus::ObjectKind::FontFamily; }
inline gdiplus::ObjectKind object_kind(const GpFont*) { return gdiplus::ObjectKind::Font; }
inline gdiplus::ObjectKind object_kind(const GpStringFormat*) { return gdiplus::ObjectKind::StringFormat; }
inline gdiplus::ObjectKind object_kind(const GpCachedBitmap*) { return gdiplus::ObjectKind::CachedBitmap; }

// Whether a caller's pointer is a live object of its kind. The record is
// asked, not the object: a deleted object's memory is not ours to read.
template <class T>
inline bool alive(const T* object) {
  return gdiplus::is_live(object, object_kind(object));
}
inline bool alive(const GpGraphics* g) { return gdiplus::is_live(g, gdiplus::ObjectKind::Graphics) && g->cr != nullptr; }

// A caller's enumeration value as the enumeration when it lies in [first,
// last]. Checked as the integer it arrived as: a value outside the
// enumeration is not one the type may hold.
template <class E>
inline bool enum_in(int raw, E first, E last, E* out) {
  if (raw < first || raw > last) return false;
  *out = static_cast<E>(raw);
  return true;
}

// A new object, registered with the session so that one never deleted is
// counted at shutdown; null when memory runs out.
template <class T>
T* make_object() {
  T* object = new (std::nothrow) T;
  if (!object) return nullptr;
  try {
    gdiplus::register_object(object, object_kind(object));
  } catch (...) {
    delete object;
    return nullptr;
  }
  return object;
}

// Frees an object made by make_object; from then on a pointer to it is refused.
template <class T>
void destroy_object(T* object) {
  gdiplus::unregister_object(object);
  delete object;
}

// A Graphics drawing on `surface` (referenced, not adopted), at the given
// resolution. The one place that sets a new Graphics' defaults.
GpGraphics* graphics_on_surface(cairo_surface_t* surface, double dpi_x, double dpi_y);

// Coordinates: GDI+ puts pixel centres on integer coordinates, cairo at
// half-integers. Shapes are mapped by this offset; it is a hair short of a half
// so that an edge falling exactly on a pixel centre resolves the same way
// everywhere (a shape covers [a, b) of the pixel centres).
constexpr double kPixelOffset = 0.5 - 1.0 / 64;

// A length in `unit` as device pixels at the target's resolution (world units
// are pixels: there is no world transform).
inline double units_to_pixels(const GpGraphics* g, Gdiplus::Unit unit, double v) {
  switch (unit) {
    case Gdiplus::UnitPoint: return v * g->dpi_y / 72;
    case Gdiplus::UnitInch: return v * g->dpi_y;
    case Gdiplus::UnitDocument: return v * g->dpi_y / 300;
    case Gdiplus::UnitMillimeter: return v * g->dpi_y / 25.4;
    default: return v;
  }
}

// True when shapes are drawn with anti-aliasing.
bool graphics_antialiased(const GpGraphics* g);
// Makes the target's memory current for readers outside cairo.
void graphics_flush(GpGraphics* g);

}  // namespace platform
