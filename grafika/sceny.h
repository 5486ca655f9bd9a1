// The three scenes of the gallery, each drawn on a device context whose
// client area is width x height; the wood texture is decoded from the
// program's bitmap resource at every call.
#pragma once

#include <platform/gdi.h>

namespace grafika {

// Pen widths, alignment, caps, a texture pen and the three line joins.
void kresli_cary(HDC dc, int width, int height);
// Gradient, solid, texture and hatch fills.
void kresli_plochy(HDC dc, int width, int height);
// Fonts, texture-filled letters, text in rectangles and vertical text.
void kresli_text(HDC dc, int width, int height);

}  // namespace grafika
