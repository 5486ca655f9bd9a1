#include "viewmodes/quality_grid.h"

namespace viewmodes {

std::array<QualityCopy, 4> quality_grid(UINT w, UINT h) {
  // The factor is the single-precision 0.13 (a little below it), multiplied
  // exactly: 1000 x s falls just below 130, so that copy is 129 wide.
  const double s = 0.13f;
  const INT tw = static_cast<INT>(w * s);
  const INT th = static_cast<INT>(h * s);
  const INT x2 = static_cast<INT>(w * s + 10);
  const INT y2 = static_cast<INT>(h * s + 10);
  return {{{Gdiplus::InterpolationModeLowQuality, 5, 5, tw, th},
           {Gdiplus::InterpolationModeNearestNeighbor, x2, 5, tw, th},
           {Gdiplus::InterpolationModeHighQualityBilinear, 5, y2, tw, th},
           {Gdiplus::InterpolationModeHighQualityBicubic, x2, y2, tw, th}}};
}

}  // namespace viewmodes
