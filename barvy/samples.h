// The colour samples and the colour-keyed transparency over a locked 32-bit
// ARGB image (bytes B, G, R, A per pixel, not premultiplied).
#pragma once

#include <platform/gdiplus.h>

namespace barvy {

// The opaque stripe colours, left to right.
extern const Gdiplus::ARGB kStripeColours[8];
// The colour dialog's custom colours at start: the stripe colours, then white.
extern const COLORREF kInitialCustomColours[16];

// Stripe width for an image `width` pixels wide; the columns right of the
// eighth stripe stay transparent.
inline INT stripe_width(INT width) { return width / 8; }

// Pixels whose colour equals `colour` (0x00BBGGRR, the alpha aside) get
// alpha 100; the others get 255, or keep theirs when `keep` is set.
void mark_colour(Gdiplus::BitmapData& data, COLORREF colour, bool keep);

}  // namespace barvy
