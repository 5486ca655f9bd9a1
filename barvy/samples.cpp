/*
 * Supplies the stripe and dialog colours, and marks a colour by rewriting alpha bytes in place;
 * blue, green and red stay as they were, so a marked pixel can be matched again later.
 */
#include "barvy/samples.h"

namespace barvy {

const Gdiplus::ARGB kStripeColours[8] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                         0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF000000};

// COLORREF keeps red in the low byte: 0xFF0000 is blue here, while 0xFFFF0000 above is red.
const COLORREF kInitialCustomColours[16] = {0x000000, 0xFFFFFF, 0xFF0000, 0x00FF00, 0x0000FF, 0xFF00FF,
                                            0xFFFF00, 0x00FFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF,
                                            0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF};

void mark_colour(Gdiplus::BitmapData& data, COLORREF colour, bool keep) {
  const BYTE r = GetRValue(colour), g = GetGValue(colour), b = GetBValue(colour);
  for (UINT y = 0; y < data.Height; ++y) {
    BYTE* p = static_cast<BYTE*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (UINT x = 0; x < data.Width; ++x, p += 4) {
      if (p[0] == b && p[1] == g && p[2] == r)
        p[3] = 100;
      else if (!keep)
        p[3] = 255;
    }
  }
}

}  // namespace barvy
