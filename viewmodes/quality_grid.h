// Where the four interpolation-mode copies of an image go.
#pragma once

#include <array>

#include <platform/gdiplus.h>

namespace viewmodes {

struct QualityCopy {
  Gdiplus::InterpolationMode mode;
  INT x, y, width, height;
};

// Four copies of a w x h image reduced by the single-precision factor 0.13,
// in drawing order, as a 2 x 2 grid with 5-pixel margins and gaps.
std::array<QualityCopy, 4> quality_grid(UINT w, UINT h);

}  // namespace viewmodes
