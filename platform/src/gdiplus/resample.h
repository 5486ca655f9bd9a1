// Scaling of premultiplied 32-bit pixels with a filter over each output
// pixel's whole source footprint (what the quality interpolation modes need:
// cairo's own filters sample too few source pixels on a strong downscale).
#pragma once

#include <cstdint>

namespace platform {

enum class ResampleKernel {
  Box,    // area average: each source pixel weighs by how much of it is covered
  Tent,   // linear falloff over twice the footprint: smooth
  Cubic,  // Catmull-Rom over four footprints: smooth but keeps edges crisper
};

struct PixelView {
  const uint8_t* data;
  int stride, width, height;
};

struct ResampleJob {
  PixelView source;
  // The source rectangle (in source pixels, within the image) that maps onto
  // the whole dw x dh destination.
  double sx, sy, sw, sh;
  int dw, dh;
  // The part of the destination to compute: columns [ox, ox + ow), rows
  // [oy, oy + oh) of it, written to `out` (ow x oh pixels).
  int ox, oy, ow, oh;
  uint8_t* out;
  int out_stride;
};

// False when the job is malformed or memory runs out; `out` is then untouched.
bool resample(const ResampleJob& job, ResampleKernel kernel);

}  // namespace platform
