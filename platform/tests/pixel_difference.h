// How far apart two pictures of the same size are, for tests that allow a
// tolerance.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <vector>

#include <platform/gdiplus_types.h>

namespace test_pixels {

// The largest channel difference (alpha included) between two pixel sets.
inline int largest_difference(const std::vector<Gdiplus::ARGB>& a, const std::vector<Gdiplus::ARGB>& b) {
  int worst = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    for (int shift = 0; shift < 32; shift += 8)
      worst = std::max(worst, std::abs(int((a[i] >> shift) & 0xFF) - int((b[i] >> shift) & 0xFF)));
  return worst;
}

}  // namespace test_pixels
