/*
 * Shrinks images of four 8-bit channels by replacing each square block of 2, 4, 8 or 16 pixels a
 * side with its rounded average. The result's rows are split into contiguous parts, each with its
 * own scratch row. A part first adds a block's source rows into column sums, then adds those
 * across and divides by the number of pixels. Parts share only the source and write separate rows,
 * so they need no locking.
 */
#include "gdiplus/halve.h"

#include <algorithm>
#include <memory>
#include <new>

#include "core/thread_pool.h"

namespace platform {
namespace {

// Rows [r0, r1) of the result; `sums` holds one source row of column sums.
// Written to be vectorised.
__attribute__((optimize("O3"))) void reduce_rows(const uint8_t* src, int width, int height, int src_stride,
                                                 int level, uint8_t* dst, int dst_stride, int r0, int r1,
                                                 uint16_t* __restrict sums) {
  const int block = 1 << level;
  // For width 10 at level 2 the blocks are 4 wide: 2 are whole, the result is 3 across, and the
  // last block has 2 columns.
  const int whole = width >> level;  // blocks across that the right edge does not cut
  const int across = reduced_size(width, level);
  const size_t n = size_t(width) * 4;
  for (int y = r0; y < r1; ++y) {
    const int y0 = y * block, rows = std::min(block, height - y0);
    const uint8_t* __restrict first = src + size_t(y0) * src_stride;
    // The first row overwrites the scratch, which therefore needs no clearing. Sixteen rows of 255
    // add up to 4080, well within 16 bits.
    for (size_t i = 0; i < n; ++i) sums[i] = first[i];
    for (int k = 1; k < rows; ++k) {
      const uint8_t* __restrict s = src + size_t(y0 + k) * src_stride;
      for (size_t i = 0; i < n; ++i) sums[i] = uint16_t(sums[i] + s[i]);
    }
    uint8_t* __restrict out = dst + size_t(y) * dst_stride;
    auto average = [&](int x, int cols, auto divide) {
      const uint16_t* p = sums + size_t(x) * block * 4;
      uint32_t c[4] = {0, 0, 0, 0};
      for (int j = 0; j < cols; ++j)
        for (int ch = 0; ch < 4; ++ch) c[ch] += p[4 * j + ch];
      for (int ch = 0; ch < 4; ++ch) out[4 * x + ch] = uint8_t(divide(c[ch]));
    };
    if (rows == block) {
      // A whole block has 2^(2 * level) pixels, so a shift divides; adding half rounds to nearest.
      // At level 1 a sum of 10 gives (10 + 2) >> 2 = 3.
      const int shift = 2 * level;
      const uint32_t half = 1u << (shift - 1);
      for (int x = 0; x < whole; ++x) average(x, block, [&](uint32_t v) { return (v + half) >> shift; });
    } else {
      const uint32_t count = uint32_t(rows) << level;
      for (int x = 0; x < whole; ++x) average(x, block, [&](uint32_t v) { return (v + count / 2) / count; });
    }
    if (across > whole) {
      const int cols = width - whole * block;
      // Also right for the bottom corner, where both rows and columns are cut.
      const uint32_t count = uint32_t(rows) * uint32_t(cols);
      average(whole, cols, [&](uint32_t v) { return (v + count / 2) / count; });
    }
  }
}

}  // namespace

bool reduce_pixels(const uint8_t* src, int width, int height, int src_stride, int level, uint8_t* dst,
                   int dst_stride) {
  if (width <= 0 || height <= 0 || level < 1 || level > 4) return false;
  const int rows = reduced_size(height, level);
  // A photograph's worth is shared among the process's workers; rows are
  // independent.
  const int parts = double(width) * height > 2e6 ? std::min(parallel_width(), rows) : 1;
  const size_t row = size_t(width) * 4;
  std::unique_ptr<uint16_t[]> sums(new (std::nothrow) uint16_t[row * parts]);
  if (!sums) return false;
  run_parts(parts, [&](int t) {
    // Neighbouring parts meet without gap or overlap: 10 rows in 4 parts split at 0, 2, 5, 7 and
    // 10. The 64-bit product cannot overflow.
    int r0 = int(int64_t(rows) * t / parts), r1 = int(int64_t(rows) * (t + 1) / parts);
    reduce_rows(src, width, height, src_stride, level, dst, dst_stride, r0, r1, sums.get() + row * t);
  });
  return true;
}

}  // namespace platform
