// The 8 x 8 hatch patterns, one byte a row, the top bit the leftmost pixel.
#pragma once

#include <array>
#include <cstdint>

namespace platform {

using HatchPattern = std::array<uint8_t, 8>;

// The pattern of a hatch style, or null for a style outside the table.
const HatchPattern* hatch_pattern(int style);

// True when the pattern's pixel (x, y) takes the foreground colour; x and y
// wrap every 8 pixels.
inline bool hatch_bit(const HatchPattern& p, int x, int y) { return (p[y & 7] >> (7 - (x & 7))) & 1; }

}  // namespace platform
