// Palettes for the indexed writers (BMP, GIF).
#pragma once

#include <cstdint>
#include <vector>

#include "codecs/codec.h"

namespace platform::codecs {

struct Indexed {
  std::vector<uint32_t> colors;  // 0xAARRGGBB
  std::vector<uint8_t> indices;  // one per pixel, row by row
  int transparent = -1;          // index of the fully transparent entry, if any
};

// The image's own colours when there are at most max_colors of them (alpha
// ignored when keep_transparency is false; otherwise pixels with alpha below
// 128 share one transparent entry). False when there are more.
bool exact_palette(const PixelView& image, size_t max_colors, bool keep_transparency, Indexed& out);

// A fixed 6 x 7 x 6 colour cube (plus a transparent entry when asked), with
// ordered dithering; for images with more colours than a palette holds.
void cube_palette(const PixelView& image, bool keep_transparency, Indexed& out);

}  // namespace platform::codecs
