/*
 * Draws three sample pictures with the flat GDI+ functions on a device context that the caller
 * owns. Each drawing creates its own graphics object and tools, paints from back to front, and
 * then releases them in reverse order of creation, so no drawing state survives the call. A GDI+
 * session must already be running. Statuses are not checked: when a creation fails its pointer
 * stays null, and the calls that need it draw nothing.
 */
#include "sceny.h"

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

using namespace Gdiplus;

namespace grafika {
namespace {

// The caller owns the bitmap and releases it with uvolni_bitmapu. The result is null if the
// resource cannot be loaded.
GpBitmap* nacti_texturu() {
  GpBitmap* bitmap = nullptr;
  GdipCreateBitmapFromResource(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(IDB_TEXTURA), &bitmap);
  return bitmap;
}

// A null bitmap gives a null brush, so a missing texture costs only the figures painted with it.
GpTexture* textura_z(GpBitmap* bitmap) {
  GpTexture* brush = nullptr;
  if (bitmap) GdipCreateTexture(reinterpret_cast<GpImage*>(bitmap), WrapModeTile, &brush);
  return brush;
}

// Releasing what a failed creation left null is a harmless error status.
void uvolni_bitmapu(GpBitmap* bitmap) {
  if (bitmap) GdipDisposeImage(reinterpret_cast<GpImage*>(bitmap));
}

}  // namespace

void kresli_cary(HDC dc, int W, int /*H*/) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);

  GpPen* a = nullptr;
  GpPen* b = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitWorld, &a);
  // Pens are centred on their line by default, so at y = 20 this 12-wide one covers 14 to 26.
  GdipCreatePen1(0xFFFFFF40, 12, UnitWorld, &b);
  // The thin black line on top shows where the thick one is centred.
  GdipDrawLineI(g, b, 20, 20, W - 20, 20);
  GdipDrawLineI(g, a, 20, 20, W - 20, 20);
  GdipDrawRectangleI(g, b, 20, 40, W - 40, 50);
  GdipDrawRectangleI(g, a, 20, 40, W - 40, 50);
  // Inset keeps the whole stroke inside the rectangle: the left side now covers x from 20 to 32
  // instead of 14 to 26. The thin pen stays centred and marks the true edge.
  GdipSetPenMode(b, PenAlignmentInset);
  GdipDrawRectangleI(g, b, 20, 110, W - 40, 50);
  GdipDrawRectangleI(g, a, 20, 110, W - 40, 50);

  GpPen* c = nullptr;
  GdipCreatePen1(0xFFFF4040, 20, UnitWorld, &c);
  GdipSetPenEndCap(c, LineCapArrowAnchor);
  GdipSetPenStartCap(c, LineCapRoundAnchor);
  GdipDrawLineI(g, c, 40, 190, W / 2 - 20, 190);
  GdipSetPenEndCap(c, LineCapTriangle);
  GdipSetPenStartCap(c, LineCapDiamondAnchor);
  // With W = 484 the first line ends at 222 and this one starts at 262, which leaves 40 pixels
  // between them for the caps.
  GdipDrawLineI(g, c, W / 2 + 20, 190, W - 20, 190);

  GpBitmap* drevo = nacti_texturu();
  GpTexture* textura = textura_z(drevo);
  GpPen* d = nullptr;
  GdipCreatePen2(textura, 40, UnitWorld, &d);
  // The 40-wide stroke reaches 20 pixels to each side of the ellipse, so at W = 484 the ring spans
  // x from 20 to 444.
  GdipDrawEllipseI(g, d, 40, 240, W - 100, 100);

  // Each figure is an arm and a zero-length line, which the path joins into
  // one right angle. The path keeps its figures, so each later join draws
  // the earlier angles again; a miter covers a round corner and a round one
  // a bevel, so each angle keeps the look of its first drawing.
  GpPath* cesta = nullptr;
  GdipCreatePath(FillModeAlternate, &cesta);
  GdipStartPathFigure(cesta);
  GdipAddPathLineI(cesta, 50, 390, 90, 390);
  GdipAddPathLineI(cesta, 90, 480, 90, 480);
  // The pen still carries the diamond start cap from the last line, so both caps are set again for
  // the open ends of the angles.
  GdipSetPenStartCap(c, LineCapTriangle);
  GdipSetPenEndCap(c, LineCapTriangle);
  GdipSetPenLineJoin(c, LineJoinMiter);
  GdipDrawPath(g, c, cesta);
  GdipStartPathFigure(cesta);
  GdipAddPathLineI(cesta, 120, 390, 160, 390);
  GdipAddPathLineI(cesta, 160, 480, 160, 480);
  GdipSetPenLineJoin(c, LineJoinRound);
  GdipDrawPath(g, c, cesta);
  GdipStartPathFigure(cesta);
  GdipAddPathLineI(cesta, 200, 390, 240, 390);
  GdipAddPathLineI(cesta, 240, 480, 240, 480);
  GdipSetPenLineJoin(c, LineJoinBevel);
  GdipDrawPath(g, c, cesta);

  GdipDeletePath(cesta);
  GdipDeletePen(d);
  GdipDeleteBrush(textura);
  uvolni_bitmapu(drevo);
  GdipDeletePen(c);
  GdipDeletePen(b);
  GdipDeletePen(a);
  GdipDeleteGraphics(g);
}

void kresli_plochy(HDC dc, int W, int H) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);

  Point od(0, 0), po(W, H);
  GpLineGradient* prechod = nullptr;
  // The gradient runs from corner to corner of the filled rectangle, so it passes through its
  // colours once and the wrap mode never shows.
  GdipCreateLineBrushI(&od, &po, 0xFFFFFF00, 0xFF0000FF, WrapModeTile, &prechod);
  GdipFillRectangleI(g, prechod, 0, 0, W, H);

  GpSolidFill* plna = nullptr;
  GdipCreateSolidFill(0xFFD00000, &plna);
  GdipFillEllipseI(g, plna, 10, 10, W / 2 - 20, 100);

  GpBitmap* drevo = nacti_texturu();
  GpTexture* textura = textura_z(drevo);
  // Each half of the width holds one ellipse with a margin of 10 on both sides: at W = 484 they
  // span 10 to 232 and 252 to 474.
  GdipFillEllipseI(g, textura, W / 2 + 10, 10, W / 2 - 20, 100);

  GpHatch* srafy = nullptr;
  // The second colour is an opaque background, so the gradient does not show between the red
  // marks.
  GdipCreateHatchBrush(HatchStyleDottedDiamond, 0xFFFF0000, 0xFF80FFFF, &srafy);
  GdipFillEllipseI(g, srafy, W / 2 - 50, 120, 100, 100);

  GdipDeleteBrush(srafy);
  GdipDeleteBrush(textura);
  uvolni_bitmapu(drevo);
  GdipDeleteBrush(plna);
  GdipDeleteBrush(prechod);
  GdipDeleteGraphics(g);
}

void kresli_text(HDC dc, int W, int /*H*/) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);

  GpFontFamily* comic = nullptr;
  // Without this font installed the family stays null, and the three strings that use it are not
  // drawn, as no substitute is chosen.
  GdipCreateFontFamilyFromName(u"Comic Sans MS", nullptr, &comic);
  GpFont* f1 = nullptr;
  GdipCreateFont(comic, 26, FontStyleRegular, UnitPixel, &f1);
  GpSolidFill* modra = nullptr;
  GdipCreateSolidFill(0xFF0000FF, &modra);
  // A layout rectangle without width or height: no wrapping.
  RectF bod(10, 10, 0, 0);
  // A length of -1 means the string ends at its null character.
  GdipDrawString(g, u"Písmo Comic Sans MS", -1, f1, &bod, nullptr, modra);

  GpBitmap* drevo = nacti_texturu();
  GpTexture* textura = textura_z(drevo);
  GpFont* f2 = nullptr;
  GdipCreateFont(comic, 64, FontStyleBoldItalic, UnitPixel, &f2);
  bod = RectF(2, 40, 0, 0);
  GdipDrawString(g, u"Písmo výplň", -1, f2, &bod, nullptr, textura);

  GpSolidFill* zelena = nullptr;
  GdipCreateSolidFill(0xFF00A000, &zelena);
  GpFontFamily* verdana = nullptr;
  GdipCreateFontFamilyFromName(u"Verdana", nullptr, &verdana);
  GpFont* f3 = nullptr;
  // This size is in points, unlike the pixel sizes above, so it grows with the device's resolution
  // while the boxes do not: 11 points are about 14.7 pixels at 96 dpi.
  GdipCreateFont(verdana, 11, FontStyleBold, UnitPoint, &f3);
  // The outline drawn below repeats these numbers, so the two must change together.
  RectF vlevo(10, 140, 160, 160);
  GdipDrawString(g,
                 u"Výpis textu do daného obdélníka. Výpis textu do daného obdélníka. Výpis textu do daného obdélníka.",
                 -1, f3, &vlevo, nullptr, zelena);
  GpPen* pero = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitWorld, &pero);
  GdipDrawRectangle(g, pero, 10, 140, 160, 160);

  GpStringFormat* s1 = nullptr;
  GdipCreateStringFormat(0, LANG_NEUTRAL, &s1);
  GdipSetStringFormatAlign(s1, StringAlignmentCenter);
  // The first setting centres each line across the box, this one centres the block of lines from
  // top to bottom.
  GdipSetStringFormatLineAlign(s1, StringAlignmentCenter);
  RectF vpravo(200, 140, 160, 160);
  GdipDrawString(g, u"Text centrovaný do daného obdélníka. Text centrovaný do daného obdélníka. ", -1, f3, &vpravo, s1,
                 zelena);
  GdipDrawRectangle(g, pero, 200, 140, 160, 160);

  GpStringFormat* s2 = nullptr;
  GdipCreateStringFormat(StringFormatFlagsDirectionVertical, LANG_NEUTRAL, &s2);
  GpSolidFill* cervena = nullptr;
  GdipCreateSolidFill(0xFFFF0000, &cervena);
  // Follows the window's right edge.
  bod = RectF(static_cast<REAL>(W - 40), 20, 0, 0);
  GdipDrawString(g, u"Svislý text v okně vpravo", -1, f1, &bod, s2, cervena);

  GdipDeleteBrush(cervena);
  GdipDeleteStringFormat(s2);
  GdipDeleteStringFormat(s1);
  GdipDeletePen(pero);
  GdipDeleteFont(f3);
  GdipDeleteFontFamily(verdana);
  GdipDeleteBrush(zelena);
  GdipDeleteFont(f2);
  GdipDeleteBrush(textura);
  uvolni_bitmapu(drevo);
  GdipDeleteBrush(modra);
  GdipDeleteFont(f1);
  GdipDeleteFontFamily(comic);
  GdipDeleteGraphics(g);
}

}  // namespace grafika
