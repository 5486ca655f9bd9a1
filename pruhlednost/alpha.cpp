/*
 * Computes alpha from pixel coordinates and image size alone, never from the alpha already there,
 * so applying one rule discards the effect of the one before. The functions that take a locked
 * image hand their rule to set_alpha, the one place that walks the pixels.
 */
#include "pruhlednost/alpha.h"

#include <cmath>
#include <cstdlib>

namespace pruhlednost {

BYTE ramp_alpha(UINT x, UINT width) { return static_cast<BYTE>(x * 255u / width); }

BYTE radial_alpha(UINT x, UINT y, UINT width, UINT height) {
  const UINT cx = width / 2, cy = height / 2;
  const INT r = static_cast<INT>((width < height ? width : height) / 2);
  const INT dx = std::abs(static_cast<INT>(x) - static_cast<INT>(cx));
  const INT dy = std::abs(static_cast<INT>(y) - static_cast<INT>(cy));
  const INT d = static_cast<INT>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
  if (d > r) return 0;
  // A one-pixel-thin image has radius 0: its centre pixel stays opaque.
  if (r == 0) return 255;
  // Integer division truncates the part taken away, so alpha rounds up: distance 25 of radius 50
  // gives 255 - 127 = 128.
  return static_cast<BYTE>(255 - d * 255 / r);
}

namespace {

template <typename Rule>
void set_alpha(Gdiplus::BitmapData& data, Rule rule) {
  for (UINT y = 0; y < data.Height; ++y) {
    BYTE* row = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (UINT x = 0; x < data.Width; ++x) row[x * 4 + 3] = rule(x, y);
  }
}

}  // namespace

void apply_ramp(Gdiplus::BitmapData& data) {
  set_alpha(data, [w = data.Width](UINT x, UINT) { return ramp_alpha(x, w); });
}

void apply_radial(Gdiplus::BitmapData& data) {
  set_alpha(data, [&data](UINT x, UINT y) { return radial_alpha(x, y, data.Width, data.Height); });
}

void make_opaque(Gdiplus::BitmapData& data) {
  set_alpha(data, [](UINT, UINT) { return BYTE{255}; });
}

}  // namespace pruhlednost
