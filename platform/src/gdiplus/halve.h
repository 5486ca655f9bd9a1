// Halving premultiplied 32-bit pixels by 2 x 2 box averages: the steps of a
// bitmap's reduced copies.
#pragma once

#include <cstdint>

namespace platform {

// The size of a halved side: rounded up, so that a source side of n pixels
// maps onto n / 2 pixels of the result exactly.
inline int halved_size(int n) { return (n + 1) / 2; }

// Writes halved_size(width) x halved_size(height) pixels to `dst`, each the
// average of its 2 x 2 block of `src`. Past an odd edge the last column or
// row counts twice, so an area average over the result equals the same area
// average over the source.
void halve_pixels(const uint8_t* src, int width, int height, int src_stride, uint8_t* dst, int dst_stride);

}  // namespace platform
