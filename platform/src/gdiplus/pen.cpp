// Pens: colour or brush, width, alignment, caps and joins.
#include <cmath>

#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;
using namespace platform;

namespace {

bool valid_width(REAL width) { return std::isfinite(width) && width >= 0; }

// Pens measure their width in world units (pixels here) or in a physical unit.
bool valid_pen_unit(GpUnit unit) { return unit >= UnitWorld && unit <= UnitMillimeter && unit != UnitDisplay; }

bool valid_cap(LineCap cap) {
  return (cap >= LineCapFlat && cap <= LineCapTriangle) || (cap >= LineCapNoAnchor && cap <= LineCapArrowAnchor);
}

GpStatus new_pen(const BrushData& brush, REAL width, GpUnit unit, GpPen** pen) {
  if (!pen || !valid_width(width) || !valid_pen_unit(unit)) return InvalidParameter;
  auto* p = make_object<GpPen>();
  if (!p) return OutOfMemory;
  p->brush = brush;
  p->width = width;
  p->unit = unit;
  *pen = p;
  return Ok;
}

}  // namespace

GpStatus GdipCreatePen1(ARGB color, REAL width, GpUnit unit, GpPen** pen) {
  BrushData solid;
  solid.kind = BrushData::Solid;
  solid.color = color;
  return new_pen(solid, width, unit, pen);
}

GpStatus GdipCreatePen2(GpBrush* brush, REAL width, GpUnit unit, GpPen** pen) {
  if (!alive(brush)) return InvalidParameter;
  return new_pen(brush->data, width, unit, pen);
}

GpStatus GdipDeletePen(GpPen* pen) {
  if (!alive(pen)) return InvalidParameter;
  destroy_object(pen);
  return Ok;
}

GpStatus GdipSetPenMode(GpPen* pen, PenAlignment penMode) {
  if (!alive(pen) || (penMode != PenAlignmentCenter && penMode != PenAlignmentInset)) return InvalidParameter;
  pen->alignment = penMode;
  return Ok;
}

GpStatus GdipSetPenStartCap(GpPen* pen, LineCap startCap) {
  if (!alive(pen) || !valid_cap(startCap)) return InvalidParameter;
  pen->start_cap = startCap;
  return Ok;
}

GpStatus GdipSetPenEndCap(GpPen* pen, LineCap endCap) {
  if (!alive(pen) || !valid_cap(endCap)) return InvalidParameter;
  pen->end_cap = endCap;
  return Ok;
}

GpStatus GdipSetPenLineJoin(GpPen* pen, LineJoin lineJoin) {
  if (!alive(pen) || lineJoin < LineJoinMiter || lineJoin > LineJoinMiterClipped) return InvalidParameter;
  pen->join = lineJoin;
  return Ok;
}

GpStatus GdipSetPenWidth(GpPen* pen, REAL width) {
  if (!alive(pen) || !valid_width(width)) return InvalidParameter;
  pen->width = width;
  return Ok;
}

GpStatus GdipGetPenWidth(GpPen* pen, REAL* width) {
  if (!alive(pen) || !width) return InvalidParameter;
  *width = pen->width;
  return Ok;
}
