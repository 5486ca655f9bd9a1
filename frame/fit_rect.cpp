#include "frame/fit_rect.h"

namespace frame {
namespace {
// a * b / c in 32-bit unsigned arithmetic; 0 where c is 0.
UINT scale(UINT a, UINT b, UINT c) { return c == 0 ? 0u : UINT(a * b) / c; }
}  // namespace

FitRect fit_rect(UINT W, UINT H, UINT w, UINT h, FitPlacement placement) {
  FitRect r{0, 0, w, h};
  if (W >= w && H >= h) {
    r.x = (W - w) >> 1;
    r.y = (H - h) >> 1;
  } else {
    // Compared in floating point; an unordered pair (0 / 0) takes the width branch.
    double across = double(W) / double(w);
    double down = double(H) / double(h);
    if (across > down) {
      r.height = H;
      r.width = scale(w, H, h);
      r.x = (W - r.width) >> 1;
    } else {
      r.width = W;
      r.height = scale(h, W, w);
      r.y = (H - r.height) >> 1;
    }
  }
  if (placement == FitPlacement::TopLeft) r.x = r.y = 0;
  return r;
}

FitRect fit_at_corner(const RECT& area, UINT w, UINT h) {
  FitRect r = fit_rect(static_cast<UINT>(area.right - area.left), static_cast<UINT>(area.bottom - area.top), w, h,
                       FitPlacement::TopLeft);
  r.x = static_cast<UINT>(area.left);
  r.y = static_cast<UINT>(area.top);
  return r;
}

}  // namespace frame
