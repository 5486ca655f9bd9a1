// The pixel editor's edits over a locked 24-bit image (rows Stride bytes
// apart, each pixel blue, green, red). Padding bytes at the end of a row
// belong to no pixel and are never read or written.
#pragma once

#include <platform/gdiplus.h>

namespace pixeledit {

// Each of B, G, R becomes 255 minus its value; twice restores the image.
void negative(Gdiplus::BitmapData& pixels);

// Each pixel becomes its weighted brightness (30 R + 59 G + 11 B) / 100.
void grey(Gdiplus::BitmapData& pixels);

constexpr UINT kBlockSize = 32;

// A mosaic of 32 x 32 blocks whose origins lie in the upper-left quarter
// (x0 < Width / 2, y0 < Height / 2): each block takes the truncated mean of
// its pixels. A block reaching past the image's edge (images narrower or
// lower than 32) is clipped to it, its mean taken over the pixels inside.
void blocks(Gdiplus::BitmapData& pixels);

}  // namespace pixeledit
