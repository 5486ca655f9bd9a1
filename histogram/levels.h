// The histogram program's pixel arithmetic over a locked image (rows Stride
// bytes apart, each pixel blue, green, red, and in a 32-bit lock a fourth byte
// left alone): brightness, the level counts and their bar lengths, and the
// conversion to grey. A big image's rows are split over the process's workers.
#pragma once

#include <array>
#include <cstdint>

#include <platform/gdiplus.h>

namespace histogram {

// Plain: (B + G + R) / 3; weighted: (30 R + 59 G + 11 B) / 100; both truncate.
uint8_t brightness(uint8_t blue, uint8_t green, uint8_t red, bool weighted);

using LevelCounts = std::array<int32_t, 256>;

struct Histograms {
  LevelCounts brightness{};
  LevelCounts red{};
  LevelCounts green{};
  LevelCounts blue{};
};

// Counts every pixel once in each of the four arrays; padding bytes at the
// end of a row, and a 32-bit pixel's fourth byte, belong to no level.
Histograms count_levels(const Gdiplus::BitmapData& pixels, bool weighted);

// The largest count of the array (0 for an empty one).
int32_t largest_count(const LevelCounts& counts);

// Bar height in pixels of a 100-pixel histogram: count * 100 / largest,
// truncated, without overflow for any image size; 0 when largest is 0.
int bar_length(int32_t count, int32_t largest);

// Stores each pixel's brightness in its blue, green and red byte; a 32-bit
// pixel's fourth byte and the padding stay as they were.
void convert_to_grey(Gdiplus::BitmapData& pixels, bool weighted);

}  // namespace histogram
