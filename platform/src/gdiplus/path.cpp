// Paths: figures of points, built line by line.
#include <cmath>

#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;
using namespace platform;

GpStatus GdipCreatePath(INT raw, GpPath** path) {
  FillMode brushMode;
  if (!path || !enum_in(raw, FillModeAlternate, FillModeWinding, &brushMode)) return InvalidParameter;
  auto* p = make_object<GpPath>();
  if (!p) return OutOfMemory;
  p->fill_mode = brushMode;
  *path = p;
  return Ok;
}

GpStatus GdipDeletePath(GpPath* path) {
  if (!alive(path)) return InvalidParameter;
  destroy_object(path);
  return Ok;
}

GpStatus GdipStartPathFigure(GpPath* path) {
  if (!alive(path)) return InvalidParameter;
  path->start_new = true;
  return Ok;
}

GpStatus GdipClosePathFigure(GpPath* path) {
  if (!alive(path)) return InvalidParameter;
  if (!path->figures.empty() && !path->start_new) path->figures.back().closed = true;
  path->start_new = true;
  return Ok;
}

GpStatus GdipAddPathLine(GpPath* path, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!alive(path)) return InvalidParameter;
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return InvalidParameter;
  if (path->start_new || path->figures.empty()) {
    path->figures.emplace_back();
    path->start_new = false;
  }
  // Lines added one after another form one polyline: each new line is joined
  // to the end of the last one, and a point equal to the last adds nothing.
  auto& points = path->figures.back().points;
  for (PointF p : {PointF(x1, y1), PointF(x2, y2)}) {
    if (points.empty() || points.back().X != p.X || points.back().Y != p.Y) points.push_back(p);
  }
  return Ok;
}

GpStatus GdipAddPathLineI(GpPath* path, INT x1, INT y1, INT x2, INT y2) {
  return GdipAddPathLine(path, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipGetPointCount(GpPath* path, INT* count) {
  if (!alive(path) || !count) return InvalidParameter;
  size_t n = 0;
  for (const auto& f : path->figures) n += f.points.size();
  *count = INT(n);
  return Ok;
}
