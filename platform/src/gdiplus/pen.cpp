// Pens: colour or brush, width, alignment, caps and joins.
#include <cmath>

#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;
using namespace platform;

namespace {

// Zero is a valid width; NaN and the infinities fail the first test.
bool valid_width(REAL width) { return std::isfinite(width) && width >= 0; }

// Pens measure their width in world units (pixels here) or in a physical unit.
bool pen_unit(INT raw, GpUnit* unit) { return raw != UnitDisplay && enum_in(raw, UnitWorld, UnitMillimeter, unit); }

// Two ranges are tried because the values from 4 to 15, between LineCapTriangle and
// LineCapNoAnchor, name no cap.
bool cap(INT raw, LineCap* cap) {
  return enum_in(raw, LineCapFlat, LineCapTriangle, cap) || enum_in(raw, LineCapNoAnchor, LineCapArrowAnchor, cap);
}

// Both ways of creating a pen end here. The arguments are checked before anything is allocated,
// and the caller's pointer is written only on success.
GpStatus new_pen(const BrushData& brush, REAL width, INT raw_unit, GpPen** pen) {
  GpUnit unit;
  if (!pen || !valid_width(width) || !pen_unit(raw_unit, &unit)) return InvalidParameter;
  auto* p = make_object<GpPen>();
  if (!p) return OutOfMemory;
  p->brush = brush;
  p->width = width;
  p->unit = unit;
  *pen = p;
  return Ok;
}

}  // namespace

// A colour pen is a pen with a solid brush, so it passes the same checks as one made from a brush.
GpStatus GdipCreatePen1(ARGB color, REAL width, INT unit, GpPen** pen) {
  BrushData solid;
  solid.kind = BrushData::Solid;
  solid.color = color;
  return new_pen(solid, width, unit, pen);
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, INT unit, GpPen** pen) {
  // The brush must be checked before the next line reads its data.
  if (!alive(brush)) return InvalidParameter;
  return new_pen(brush->data, width, unit, pen);
}

GpStatus GdipDeletePen(GpPen* pen) {
  if (!alive(pen)) return InvalidParameter;
  destroy_object(pen);
  return Ok;
}

GpStatus GdipSetPenMode(GpPen* pen, INT raw) {
  PenAlignment penMode;
  // The value is converted into a local first, so a refused one leaves the pen's alignment as it
  // was.
  if (!alive(pen) || !enum_in(raw, PenAlignmentCenter, PenAlignmentInset, &penMode)) return InvalidParameter;
  pen->alignment = penMode;
  return Ok;
}

GpStatus GdipSetPenStartCap(GpPen* pen, INT raw) {
  LineCap startCap;
  if (!alive(pen) || !cap(raw, &startCap)) return InvalidParameter;
  pen->start_cap = startCap;
  return Ok;
}

GpStatus GdipSetPenEndCap(GpPen* pen, INT raw) {
  LineCap endCap;
  if (!alive(pen) || !cap(raw, &endCap)) return InvalidParameter;
  pen->end_cap = endCap;
  return Ok;
}

GpStatus GdipSetPenLineJoin(GpPen* pen, INT raw) {
  LineJoin lineJoin;
  if (!alive(pen) || !enum_in(raw, LineJoinMiter, LineJoinMiterClipped, &lineJoin)) return InvalidParameter;
  pen->join = lineJoin;
  return Ok;
}

// The same rule as at creation, so no later change can make the width negative or NaN. The unit
// stays as it was.
GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
  if (!alive(pen) || !valid_width(width)) return InvalidParameter;
  pen->width = width;
  return Ok;
}

// The width is returned in the pen's own unit, without conversion.
GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
  if (!alive(pen) || !width) return InvalidParameter;
  *width = pen->width;
  return Ok;
}
