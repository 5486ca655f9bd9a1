#include "gdiplus/line_caps.h"

#include <cmath>

using namespace Gdiplus;

namespace platform {
namespace {

// Anchors are drawn twice as wide as the line so that they stand out of it.
constexpr double kAnchorScale = 2.0;
// The arrow's length per half-width of its base (an equilateral-looking head).
constexpr double kArrowLength = 1.7;

PointF at(PointF base, double dx, double dy, double along, double across) {
  // (dx, dy) is the unit direction of the line; the normal is (-dy, dx).
  return PointF(REAL(base.X + dx * along - dy * across), REAL(base.Y + dy * along + dx * across));
}

}  // namespace

bool cap_is_shape(LineCap cap) {
  return cap == LineCapTriangle || cap == LineCapSquareAnchor || cap == LineCapRoundAnchor ||
         cap == LineCapDiamondAnchor || cap == LineCapArrowAnchor;
}

double cap_inset(LineCap cap, double width) {
  return cap == LineCapArrowAnchor ? width * kAnchorScale / 2 * kArrowLength : 0;
}

CapShape cap_shape(LineCap cap, PointF from, PointF end, double width) {
  CapShape shape;
  double dx = end.X - from.X, dy = end.Y - from.Y;
  double len = std::hypot(dx, dy);
  if (len <= 0) return shape;
  dx /= len;
  dy /= len;
  double h = width / 2, a = width * kAnchorScale / 2;
  switch (cap) {
    case LineCapSquare:
      shape.polygon = {at(end, dx, dy, 0, h), at(end, dx, dy, h, h), at(end, dx, dy, h, -h), at(end, dx, dy, 0, -h)};
      break;
    case LineCapRound:
      shape.centre = end;
      shape.radius = h;
      break;
    case LineCapTriangle:
      shape.polygon = {at(end, dx, dy, 0, h), at(end, dx, dy, h, 0), at(end, dx, dy, 0, -h)};
      break;
    case LineCapSquareAnchor:
      shape.polygon = {at(end, dx, dy, -a, a), at(end, dx, dy, a, a), at(end, dx, dy, a, -a), at(end, dx, dy, -a, -a)};
      break;
    case LineCapRoundAnchor:
      shape.centre = end;
      shape.radius = a;
      break;
    case LineCapDiamondAnchor:
      shape.polygon = {at(end, dx, dy, -a, 0), at(end, dx, dy, 0, a), at(end, dx, dy, a, 0), at(end, dx, dy, 0, -a)};
      break;
    case LineCapArrowAnchor: {
      // `end` is the pulled-back end, the base of the head; the tip lies
      // where the line was meant to end.
      double l = a * kArrowLength;
      shape.polygon = {at(end, dx, dy, 0, a), at(end, dx, dy, l, 0), at(end, dx, dy, 0, -a)};
      break;
    }
    default: break;
  }
  return shape;
}

}  // namespace platform
