/*
 * Turns 32-bit BGRA pixels into palette indices in two ways. exact_palette keeps the image's own
 * colours and gives up when there are too many; cube_palette dithers onto a fixed colour cube and
 * cannot fail that way. Both reset every field of the Indexed they are given, so the second can
 * run on the object the first left half filled.
 */
#include "codecs/palette.h"

#include <unordered_map>

namespace platform::codecs {

bool exact_palette(const PixelView& image, size_t max_colors, bool keep_transparency, Indexed& out) {
  const size_t n = size_t(image.width) * image.height;
  out.colors.clear();
  out.indices.resize(n);
  out.transparent = -1;
  std::unordered_map<uint32_t, uint8_t> seen;
  const uint8_t* p = image.bgra;
  for (size_t i = 0; i < n; ++i, p += 4) {
    uint32_t c;
    if (keep_transparency && p[3] < 128)
      c = 0;
    else
      c = 0xFF000000u | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
    auto it = seen.find(c);
    if (it == seen.end()) {
      // Tested before adding, so exactly max_colors entries fit. Indices are bytes, so max_colors
      // must not exceed 256.
      if (out.colors.size() == max_colors) return false;
      if (c == 0) out.transparent = int(out.colors.size());
      it = seen.emplace(c, uint8_t(out.colors.size())).first;
      out.colors.push_back(c);
    }
    out.indices[i] = it->second;
  }
  return true;
}

void cube_palette(const PixelView& image, bool keep_transparency, Indexed& out) {
  static const int kBayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  out.colors.clear();
  for (int r = 0; r < 6; ++r)
    for (int g = 0; g < 7; ++g)
      for (int b = 0; b < 6; ++b)
        out.colors.push_back(0xFF000000u | uint32_t(r * 51) << 16 | uint32_t(g * 255 / 6) << 8 | uint32_t(b * 51));
  out.transparent = -1;
  if (keep_transparency) {
    out.transparent = int(out.colors.size());
    out.colors.push_back(0);
  }
  out.indices.resize(size_t(image.width) * image.height);
  const uint8_t* p = image.bgra;
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x, p += 4) {
      size_t i = size_t(y) * image.width + x;
      if (keep_transparency && p[3] < 128) {
        out.indices[i] = uint8_t(out.transparent);
        continue;
      }
      // Threshold in (0, 1): spreads the rounding error over a 4 x 4 tile.
      double t = (kBayer[y & 3][x & 3] + 0.5) / 16.0;
      auto level = [t](int v, int steps) {
        double s = v * steps / 255.0;
        int lo = int(s);
        return lo + ((s - lo) > t ? 1 : 0) > steps ? steps : lo + ((s - lo) > t ? 1 : 0);
      };
      int r = level(p[2], 5), g = level(p[1], 6), b = level(p[0], 5);
      // Matches the nesting of the loops that built the cube. The largest index is (5 * 7 + 6) * 6
      // + 5 = 251, which leaves 252 for the transparent entry.
      out.indices[i] = uint8_t((r * 7 + g) * 6 + b);
    }
}

}  // namespace platform::codecs
