// The alpha rules over a locked 32-bit ARGB image (bytes B, G, R, A per
// pixel, not premultiplied). They write only the alpha byte of each pixel.
#pragma once

#include <platform/gdiplus.h>

namespace pruhlednost {

// Alpha of column x in the left-to-right ramp: 0 at the left edge, just
// short of opaque at the right one.
BYTE ramp_alpha(UINT x, UINT width);
// Alpha of pixel (x, y) in the fade from the centre: 255 there, falling
// linearly to 0 at half the shorter side, 0 beyond.
BYTE radial_alpha(UINT x, UINT y, UINT width, UINT height);

void apply_ramp(Gdiplus::BitmapData& data);
void apply_radial(Gdiplus::BitmapData& data);
void make_opaque(Gdiplus::BitmapData& data);

}  // namespace pruhlednost
