// The shapes drawn at the ends of open lines.
#pragma once

#include <vector>

#include <platform/gdiplus.h>

namespace platform {

struct CapShape {
  std::vector<Gdiplus::PointF> polygon;  // empty for a circle
  Gdiplus::PointF centre;                // circle
  double radius = 0;                     // circle; 0 when a polygon
};

// True for the caps that cairo's own butt, square and round caps cannot draw
// (anchors and triangles).
bool cap_is_shape(Gdiplus::LineCap cap);

// How far an end is pulled back along its line so that the cap covers it
// (the arrow's length; 0 for the others).
double cap_inset(Gdiplus::LineCap cap, double width);

// The shape of `cap` at `end` of a line of `width` arriving from `from`
// (after any inset). Empty when the cap adds nothing (flat, no anchor).
CapShape cap_shape(Gdiplus::LineCap cap, Gdiplus::PointF from, Gdiplus::PointF end, double width);

}  // namespace platform
