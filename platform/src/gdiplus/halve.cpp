#include "gdiplus/halve.h"

#include <algorithm>

#include "core/thread_pool.h"

namespace platform {
namespace {

// Rows [r0, r1) of the result. Written to be vectorised.
__attribute__((optimize("O3"))) void halve_rows(const uint8_t* src, int width, int height, int src_stride,
                                                uint8_t* dst, int dst_stride, int r0, int r1) {
  const int pairs = width / 2;  // whole 2 x 2 blocks across
  const int hw = halved_size(width);
  for (int y = r0; y < r1; ++y) {
    const uint8_t* __restrict a = src + size_t(2 * y) * src_stride;
    const uint8_t* __restrict b = src + size_t(std::min(2 * y + 1, height - 1)) * src_stride;
    uint8_t* __restrict out = dst + size_t(y) * dst_stride;
    for (int x = 0; x < pairs; ++x)
      for (int c = 0; c < 4; ++c)
        out[4 * x + c] = uint8_t((a[8 * x + c] + a[8 * x + 4 + c] + b[8 * x + c] + b[8 * x + 4 + c] + 2) >> 2);
    if (hw > pairs) {
      const int x = pairs, s = 8 * x;
      for (int c = 0; c < 4; ++c) out[4 * x + c] = uint8_t((2 * a[s + c] + 2 * b[s + c] + 2) >> 2);
    }
  }
}

}  // namespace

void halve_pixels(const uint8_t* src, int width, int height, int src_stride, uint8_t* dst, int dst_stride) {
  const int rows = halved_size(height);
  // A photograph's worth is shared among the process's workers; rows are independent.
  const int parts = double(width) * height > 4e6 ? std::min(parallel_width(), rows) : 1;
  run_parts(parts, [&](int t) {
    int r0 = int(int64_t(rows) * t / parts), r1 = int(int64_t(rows) * (t + 1) / parts);
    halve_rows(src, width, height, src_stride, dst, dst_stride, r0, r1);
  });
}

}  // namespace platform
