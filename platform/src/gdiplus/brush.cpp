// Solid, hatch, texture and linear gradient brushes and the cairo patterns
// that paint them.
#include <cmath>

#include "gdiplus/brush_internal.h"
#include "gdiplus/drawing_objects.h"
#include "gdiplus/hatch_patterns.h"

using namespace Gdiplus;

namespace platform {
namespace {

// Packs a colour for direct writing into a CAIRO_FORMAT_ARGB32 surface, which holds each channel
// already multiplied by alpha. Adding 127 before the division rounds to nearest: 0x80FF0000 has
// alpha 128, red becomes (255 * 128 + 127) / 255 = 128, and the result is 0x80800000.
uint32_t premultiplied(ARGB c) {
  uint32_t a = c >> 24;
  auto mul = [a](uint32_t v) { return (v * a + 127) / 255; };
  return (a << 24) | (mul((c >> 16) & 0xFF) << 16) | (mul((c >> 8) & 0xFF) << 8) | mul(c & 0xFF);
}

// Cairo takes colour stops with straight alpha, so the channels are only scaled to 0..1 here;
// passing them through premultiplied() would darken translucent colours.
void add_stop(cairo_pattern_t* p, double offset, ARGB c) {
  cairo_pattern_add_color_stop_rgba(p, offset, ((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0,
                                    (c & 0xFF) / 255.0, (c >> 24) / 255.0);
}

// Paints one 8 x 8 cell by hand and lets cairo repeat it. Null for a style without a bit pattern
// or when the surface cannot be made.
cairo_pattern_t* hatch_surface_pattern(const BrushData& b) {
  const HatchPattern* bits = hatch_pattern(b.hatch_style);
  if (!bits) return nullptr;
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 8, 8);
  if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(s);
    return nullptr;
  }
  // Direct pixel access has to sit between this flush and the mark_dirty below, or cairo may work
  // from stale contents.
  cairo_surface_flush(s);
  unsigned char* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s);
  uint32_t fore = premultiplied(b.fore), back = premultiplied(b.back);
  for (int y = 0; y < 8; ++y) {
    // The stride counts bytes, so the row address is computed on the byte pointer before the cast
    // to 32-bit pixels.
    auto* row = reinterpret_cast<uint32_t*>(data + y * stride);
    for (int x = 0; x < 8; ++x) row[x] = hatch_bit(*bits, x, y) ? fore : back;
  }
  cairo_surface_mark_dirty(s);
  cairo_pattern_t* p = cairo_pattern_create_for_surface(s);
  // The pattern holds its own reference to the surface, so this drops only the local one.
  cairo_surface_destroy(s);
  cairo_pattern_set_extend(p, CAIRO_EXTEND_REPEAT);
  // Nearest sampling keeps each pixel purely fore or back; a smoothing filter could blend the two.
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  return p;
}

// Flipped wrap modes need nothing here, because texture_brush_from_surface has already drawn the
// mirrored copies into the tile. Only clamping, which leaves everything outside the tile
// unpainted, differs from a repeat.
cairo_pattern_t* texture_pattern(const BrushData& b) {
  if (!b.tile) return nullptr;
  cairo_pattern_t* p = cairo_pattern_create_for_surface(b.tile.get());
  cairo_pattern_set_extend(p, b.wrap == WrapModeClamp ? CAIRO_EXTEND_NONE : CAIRO_EXTEND_REPEAT);
  cairo_pattern_set_filter(p, CAIRO_FILTER_NEAREST);
  return p;
}

cairo_pattern_t* linear_pattern(const BrushData& b) {
  // Pattern space is cairo's, where pixel centres sit on half-integers.
  cairo_pattern_t* p = cairo_pattern_create_linear(b.p1.X + 0.5, b.p1.Y + 0.5, b.p2.X + 0.5, b.p2.Y + 0.5);
  // Offset 0 lies at p1 and offset 1 at p2. Beyond them a plain tile starts over and the flipped
  // modes run back: with p1.X = 0 and p2.X = 10 on a horizontal line, pixel 12 lies at offset 1.2,
  // which repeats as 0.2 but reflects as 0.8.
  add_stop(p, 0, b.color1);
  add_stop(p, 1, b.color2);
  cairo_pattern_set_extend(p, b.wrap == WrapModeTile ? CAIRO_EXTEND_REPEAT : CAIRO_EXTEND_REFLECT);
  return p;
}

}  // namespace

cairo_pattern_t* brush_pattern(const BrushData& b) {
  cairo_pattern_t* p = nullptr;
  switch (b.kind) {
    case BrushData::Solid: {
      ARGB c = b.color;
      p = cairo_pattern_create_rgba(((c >> 16) & 0xFF) / 255.0, ((c >> 8) & 0xFF) / 255.0, (c & 0xFF) / 255.0,
                                    (c >> 24) / 255.0);
      break;
    }
    case BrushData::Hatch: p = hatch_surface_pattern(b); break;
    case BrushData::Texture: p = texture_pattern(b); break;
    case BrushData::Linear: p = linear_pattern(b); break;
  }
  // Cairo's pattern constructors report failure through an error object, not a null pointer. It is
  // released here so that callers have only null to test for.
  if (p && cairo_pattern_status(p) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(p);
    p = nullptr;
  }
  return p;
}

// Answers from the colours alone, without building a pattern. A gradient qualifies when both ends
// do, since blending two opaque colours stays opaque and its extend modes leave no area unpainted.
bool brush_is_opaque(const BrushData& b) {
  switch (b.kind) {
    case BrushData::Solid: return (b.color >> 24) == 0xFF;
    case BrushData::Hatch: return (b.fore >> 24) == 0xFF && (b.back >> 24) == 0xFF;
    case BrushData::Linear: return (b.color1 >> 24) == 0xFF && (b.color2 >> 24) == 0xFF;
    // The tile's alpha values are not examined, and a clamped tile leaves its surroundings
    // unpainted, so the answer is the cautious one.
    case BrushData::Texture: return false;
  }
  return false;
}

GpBrush* texture_brush_from_surface(cairo_surface_t* source, int x, int y, int width, int height, WrapMode wrap) {
  if (!source || width <= 0 || height <= 0 || wrap < WrapModeTile || wrap > WrapModeClamp) return nullptr;
  // Flipped tiling is a plain repeat of a tile mirrored into its neighbours.
  bool flip_x = wrap == WrapModeTileFlipX || wrap == WrapModeTileFlipXY;
  bool flip_y = wrap == WrapModeTileFlipY || wrap == WrapModeTileFlipXY;
  int tw = width * (flip_x ? 2 : 1), th = height * (flip_y ? 2 : 1);
  cairo_surface_t* tile = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, tw, th);
  if (cairo_surface_status(tile) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(tile);
    return nullptr;
  }
  cairo_t* cr = cairo_create(tile);
  // SOURCE copies the pixels together with their alpha instead of blending them.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  for (int fy = 0; fy < (flip_y ? 2 : 1); ++fy) {
    for (int fx = 0; fx < (flip_x ? 2 : 1); ++fx) {
      cairo_save(cr);
      // The clip is set in tile coordinates, before the mirroring transform. Without it, each
      // paint would cover the whole tile and overwrite the cells already drawn.
      cairo_rectangle(cr, fx * width, fy * height, width, height);
      cairo_clip(cr);
      cairo_matrix_t m;
      // A mirrored cell maps x to 2 * width - x. With width 4, source column 3 lands in column 4,
      // right beside its unmirrored self, and column 0 lands in column 7.
      cairo_matrix_init(&m, fx ? -1 : 1, 0, 0, fy ? -1 : 1, fx ? 2.0 * width : 0, fy ? 2.0 * height : 0);
      cairo_transform(cr, &m);
      cairo_set_source_surface(cr, source, -x, -y);
      cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
      cairo_paint(cr);
      cairo_restore(cr);
    }
  }
  cairo_destroy(cr);
  cairo_surface_flush(tile);
  auto* brush = make_object<GpBrush>();
  // No SurfaceRef has adopted the tile yet, so it must be released by hand on this path.
  if (!brush) {
    cairo_surface_destroy(tile);
    return nullptr;
  }
  brush->data.kind = BrushData::Texture;
  // SurfaceRef takes over the creation reference without adding one; destroying the tile after
  // this would release it twice.
  brush->data.tile = SurfaceRef(tile);
  brush->data.wrap = wrap;
  return brush;
}

}  // namespace platform

using namespace platform;

GpStatus GdipCreateSolidFill(ARGB color, GpSolidFill** brush) {
  if (!brush) return InvalidParameter;
  auto* b = make_object<GpBrush>();
  if (!b) return OutOfMemory;
  b->data.kind = BrushData::Solid;
  b->data.color = color;
  *brush = b;
  return Ok;
}

// The style is checked up front, so an unknown one is refused at creation and not first noticed
// when painting.
GpStatus GdipCreateHatchBrush(INT style, ARGB forecol, ARGB backcol, GpHatch** brush) {
  if (!brush || !hatch_pattern(style)) return InvalidParameter;
  auto* b = make_object<GpBrush>();
  if (!b) return OutOfMemory;
  b->data.kind = BrushData::Hatch;
  b->data.hatch_style = style;
  b->data.fore = forecol;
  b->data.back = backcol;
  *brush = b;
  return Ok;
}

GpStatus GdipCreateLineBrush(const PointF* point1, const PointF* point2, ARGB color1, ARGB color2,
                             INT raw_wrap, GpLineGradient** lineGradient) {
  if (!point1 || !point2 || !lineGradient) return InvalidParameter;
  // A gradient cannot be clamped; both ends must differ and be finite.
  WrapMode wrapMode;
  if (!enum_in(raw_wrap, WrapModeTile, WrapModeTileFlipXY, &wrapMode)) return InvalidParameter;
  if (!std::isfinite(point1->X) || !std::isfinite(point1->Y) || !std::isfinite(point2->X) ||
      !std::isfinite(point2->Y))
    return InvalidParameter;
  // Coinciding end points are reported as OutOfMemory, apart from the InvalidParameter given for
  // non-finite ones.
  if (point1->X == point2->X && point1->Y == point2->Y) return OutOfMemory;
  auto* b = make_object<GpBrush>();
  if (!b) return OutOfMemory;
  b->data.kind = BrushData::Linear;
  b->data.p1 = *point1;
  b->data.p2 = *point2;
  b->data.color1 = color1;
  b->data.color2 = color2;
  b->data.wrap = wrapMode;
  *lineGradient = b;
  return Ok;
}

GpStatus GdipCreateLineBrushI(const Point* point1, const Point* point2, ARGB color1, ARGB color2,
                              INT wrapMode, GpLineGradient** lineGradient) {
  // Only the pointers dereferenced here are checked; the output pointer, wrap mode and coinciding
  // points are left to the float version.
  if (!point1 || !point2) return InvalidParameter;
  PointF a(REAL(point1->X), REAL(point1->Y)), b(REAL(point2->X), REAL(point2->Y));
  return GdipCreateLineBrush(&a, &b, color1, color2, wrapMode, lineGradient);
}

GpStatus GdipDeleteBrush(GpBrush* brush) {
  if (!alive(brush)) return InvalidParameter;
  destroy_object(brush);
  return Ok;
}
