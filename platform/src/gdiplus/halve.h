// Reducing premultiplied 32-bit pixels by box averages of 2^level-square
// blocks: a bitmap's reduced copy for strong downscales.
#pragma once

#include <cstdint>

namespace platform {

// The size of a side reduced by 2^level: rounded up, so that source
// coordinates divided by 2^level address the result.
inline int reduced_size(int n, int level) { return int((int64_t(n) + (int64_t(1) << level) - 1) >> level); }
inline int halved_size(int n) { return reduced_size(n, 1); }

// Writes reduced_size(width, level) x reduced_size(height, level) pixels to
// `dst`, each the average of its block of `src` in one pass (not level by
// level). A block cut by the right or bottom edge averages the pixels it
// has, so an area average over the result equals the same area average over
// the source. Level 1 to 4; false (nothing written) when memory runs out.
bool reduce_pixels(const uint8_t* src, int width, int height, int src_stride, int level, uint8_t* dst,
                   int dst_stride);
inline bool halve_pixels(const uint8_t* src, int width, int height, int src_stride, uint8_t* dst, int dst_stride) {
  return reduce_pixels(src, width, height, src_stride, 1, dst, dst_stride);
}

}  // namespace platform
