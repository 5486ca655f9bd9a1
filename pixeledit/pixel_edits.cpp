/*
 * Rewrites the pixels of a locked 24-bit image in place, as a negative, in grey or as a mosaic.
 * The first two pass a per-pixel function to each_pixel, while the mosaic walks block origins and
 * lets average_block sum and then fill each block. Addresses come from Stride, so row padding is
 * skipped.
 */
#include "pixel_edits.h"

#include <algorithm>
#include <cstdint>

namespace pixeledit {

namespace {

// The signed cast keeps the row offset right for a negative Stride, as in bottom-up images; UINT
// times INT would be unsigned.
uint8_t* pixel_at(const Gdiplus::BitmapData& pixels, UINT x, UINT y) {
  return static_cast<uint8_t*>(pixels.Scan0) + static_cast<ptrdiff_t>(y) * pixels.Stride + 3 * static_cast<size_t>(x);
}

template <typename Edit>
void each_pixel(Gdiplus::BitmapData& pixels, Edit edit) {
  for (UINT y = 0; y < pixels.Height; ++y) {
    uint8_t* p = pixel_at(pixels, 0, y);
    for (UINT x = 0; x < pixels.Width; ++x, p += 3) edit(p);
  }
}

void average_block(Gdiplus::BitmapData& pixels, UINT x0, UINT y0) {
  const UINT x1 = std::min(x0 + kBlockSize, pixels.Width);
  const UINT y1 = std::min(y0 + kBlockSize, pixels.Height);
  // A whole block sums to at most 1024 * 255 = 261120, far below the 32-bit limit.
  uint32_t sum[3] = {0, 0, 0};
  for (UINT x = x0; x < x1; ++x)
    for (UINT y = y0; y < y1; ++y) {
      const uint8_t* p = pixel_at(pixels, x, y);
      for (int c = 0; c < 3; ++c) sum[c] += p[c];
    }
  // 1024 for every whole block.
  const uint32_t count = (x1 - x0) * (y1 - y0);
  uint8_t mean[3];
  for (int c = 0; c < 3; ++c) mean[c] = static_cast<uint8_t>(sum[c] / count);
  for (UINT x = x0; x < x1; ++x)
    for (UINT y = y0; y < y1; ++y) std::copy(mean, mean + 3, pixel_at(pixels, x, y));
}

}  // namespace

void negative(Gdiplus::BitmapData& pixels) {
  each_pixel(pixels, [](uint8_t* p) {
    for (int c = 0; c < 3; ++c) p[c] = static_cast<uint8_t>(255 - p[c]);
  });
}

void grey(Gdiplus::BitmapData& pixels) {
  each_pixel(pixels, [](uint8_t* p) {
    // The right side is computed before any channel is overwritten. The weights add up to 100, so
    // white stays 255 and greys keep their value.
    p[0] = p[1] = p[2] = static_cast<uint8_t>((30u * p[2] + 59u * p[1] + 11u * p[0]) / 100u);
  });
}

void blocks(Gdiplus::BitmapData& pixels) {
  // For a width of 101 the origins are 0 and 32, both below 50, so columns 0 to 63 change. A width
  // of 1 halves to 0 and gives no block.
  for (UINT x0 = 0; x0 < pixels.Width / 2; x0 += kBlockSize)
    for (UINT y0 = 0; y0 < pixels.Height / 2; y0 += kBlockSize) average_block(pixels, x0, y0);
}

}  // namespace pixeledit
