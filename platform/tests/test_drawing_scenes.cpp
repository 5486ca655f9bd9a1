// The gallery's three scenes of lines, areas and text, drawn off screen and
// probed where their figures must be. The pictures are written to
// drawing_output/ in the build tree for looking at.
#include <cmath>

#include "test_drawing_support.h"

namespace drawing_test {
namespace {

// Draws three scenes through the flat GDI+ calls and then reads single pixels and ink boxes at
// places worked out from the figures' coordinates. Each test makes a canvas of W by H, runs one
// scene function on the fixture's Graphics, saves the picture and probes it. The scene functions
// ignore the returned statuses, so a drawing call that fails shows up only through the probes.
// Coordinates are written out in both the scene and its test, so moving a figure means moving its
// probes too.
constexpr int W = 480, H = 540;
constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kYellow = 0xFFFFFF40, kLightRed = 0xFFFF4040;

// A 128 x 128 24-bit wood-like tile: brown rings with a little grain.
GpBitmap* make_wood() {
  GpBitmap* b = nullptr;
  EXPECT_EQ(GdipCreateBitmapFromScan0(128, 128, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) {
      // Distance from a centre at (40, 150), below the tile's last row 127, with the vertical part
      // squeezed to 0.35 so the rings stretch into long grain; the sine of y makes them wavy.
      double r = std::hypot(x - 40.0, (y - 150.0) * 0.35) + 3 * std::sin(y * 0.3);
      double ring = 0.5 + 0.5 * std::sin(r * 0.9);
      // ring runs from 0 to 1, so red is 150 to 200, green 95 to 130 and blue 45 to 65. Red thus
      // beats blue by at least 105 and green beats it by at least 50, which the wood probes rely
      // on.
      ARGB c = Color::MakeARGB(255, BYTE(150 + 50 * ring), BYTE(95 + 35 * ring), BYTE(45 + 20 * ring));
      GdipBitmapSetPixel(b, x, y, c);
    }
  return b;
}

void scene_lines(GpGraphics* g) {
  GpPen *a = nullptr, *b = nullptr, *c = nullptr, *d = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitWorld, &a);
  GdipCreatePen1(0xFFFFFF40, 12, UnitWorld, &b);
  GdipDrawLineI(g, b, 20, 20, W - 20, 20);
  GdipDrawLineI(g, a, 20, 20, W - 20, 20);
  GdipDrawRectangleI(g, b, 20, 40, W - 40, 50);
  GdipDrawRectangleI(g, a, 20, 40, W - 40, 50);
  GdipSetPenMode(b, PenAlignmentInset);
  GdipDrawRectangleI(g, b, 20, 110, W - 40, 50);
  GdipDrawRectangleI(g, a, 20, 110, W - 40, 50);
  GdipCreatePen1(0xFFFF4040, 20, UnitWorld, &c);
  GdipSetPenEndCap(c, LineCapArrowAnchor);
  GdipSetPenStartCap(c, LineCapRoundAnchor);
  GdipDrawLineI(g, c, 40, 190, W / 2 - 20, 190);
  GdipSetPenEndCap(c, LineCapTriangle);
  GdipSetPenStartCap(c, LineCapDiamondAnchor);
  GdipDrawLineI(g, c, W / 2 + 20, 190, W - 20, 190);
  GpBitmap* wood = make_wood();
  GpTexture* texture = nullptr;
  GdipCreateTexture(reinterpret_cast<GpImage*>(wood), WrapModeTile, &texture);
  GdipCreatePen2(texture, 40, UnitWorld, &d);
  GdipDrawEllipseI(g, d, 40, 240, W - 100, 100);
  GpPath* path = nullptr;
  GdipCreatePath(FillModeAlternate, &path);
  GdipStartPathFigure(path);
  GdipAddPathLineI(path, 50, 390, 90, 390);
  // Start and end are the same point: the path links (90, 390) to (90, 480) and the repeated point
  // is dropped, which leaves one polyline with a single corner.
  GdipAddPathLineI(path, 90, 480, 90, 480);
  GdipSetPenStartCap(c, LineCapTriangle);
  GdipSetPenEndCap(c, LineCapTriangle);
  GdipSetPenLineJoin(c, LineJoinMiter);
  GdipDrawPath(g, c, path);
  // The path keeps its earlier figures, so each later GdipDrawPath draws them again with the new
  // join. This works because miter, round and bevel come in order of shrinking ink: the later
  // joins fall inside the corner already painted. In another order, a miter would cover the
  // earlier round or bevel corner.
  GdipStartPathFigure(path);
  GdipAddPathLineI(path, 120, 390, 160, 390);
  GdipAddPathLineI(path, 160, 480, 160, 480);
  GdipSetPenLineJoin(c, LineJoinRound);
  GdipDrawPath(g, c, path);
  GdipStartPathFigure(path);
  GdipAddPathLineI(path, 200, 390, 240, 390);
  GdipAddPathLineI(path, 240, 480, 240, 480);
  GdipSetPenLineJoin(c, LineJoinBevel);
  GdipDrawPath(g, c, path);
  GdipDeletePath(path);
  // Released in reverse order of making: the pen before its texture, the texture before its
  // bitmap.
  GdipDeletePen(d);
  GdipDeleteBrush(texture);
  GdipDisposeImage(reinterpret_cast<GpImage*>(wood));
  GdipDeletePen(c);
  GdipDeletePen(b);
  GdipDeletePen(a);
}

void scene_areas(GpGraphics* g) {
  Point p0(0, 0), p1(W, H);
  GpLineGradient* gradient = nullptr;
  GdipCreateLineBrushI(&p0, &p1, 0xFFFFFF00, 0xFF0000FF, WrapModeTile, &gradient);
  GdipFillRectangleI(g, gradient, 0, 0, W, H);
  GpSolidFill* solid = nullptr;
  GdipCreateSolidFill(0xFFD00000, &solid);
  GdipFillEllipseI(g, solid, 10, 10, W / 2 - 20, 100);
  GpBitmap* wood = make_wood();
  GpTexture* texture = nullptr;
  GdipCreateTexture(reinterpret_cast<GpImage*>(wood), WrapModeTile, &texture);
  GdipFillEllipseI(g, texture, W / 2 + 10, 10, W / 2 - 20, 100);
  GpHatch* hatch = nullptr;
  GdipCreateHatchBrush(HatchStyleDottedDiamond, 0xFFFF0000, 0xFF80FFFF, &hatch);
  GdipFillEllipseI(g, hatch, W / 2 - 50, 120, 100, 100);
  GdipDeleteBrush(hatch);
  GdipDeleteBrush(texture);
  GdipDisposeImage(reinterpret_cast<GpImage*>(wood));
  GdipDeleteBrush(solid);
  GdipDeleteBrush(gradient);
}

void scene_text(GpGraphics* g) {
  GpFontFamily* comic = nullptr;
  GdipCreateFontFamilyFromName(u"Comic Sans MS", nullptr, &comic);
  GpFont* f1 = nullptr;
  GdipCreateFont(comic, 26, FontStyleRegular, UnitPixel, &f1);
  GpSolidFill* blue = nullptr;
  GdipCreateSolidFill(0xFF0000FF, &blue);
  // A layout rectangle of zero size only gives the origin; the text is neither wrapped nor
  // clipped.
  RectF at(10, 10, 0, 0);
  GdipDrawString(g, u"Písmo Comic Sans MS", -1, f1, &at, nullptr, blue);
  GpBitmap* wood = make_wood();
  GpTexture* texture = nullptr;
  GdipCreateTexture(reinterpret_cast<GpImage*>(wood), WrapModeTile, &texture);
  GpFont* f2 = nullptr;
  GdipCreateFont(comic, 64, FontStyleBoldItalic, UnitPixel, &f2);
  at = RectF(2, 40, 0, 0);
  GdipDrawString(g, u"Písmo výplň", -1, f2, &at, nullptr, texture);
  GpSolidFill* green = nullptr;
  GdipCreateSolidFill(0xFF00A000, &green);
  GpFontFamily* verdana = nullptr;
  GdipCreateFontFamilyFromName(u"Verdana", nullptr, &verdana);
  GpFont* f3 = nullptr;
  GdipCreateFont(verdana, 11, FontStyleBold, UnitPoint, &f3);
  RectF left(10, 140, 160, 160);
  GdipDrawString(g, u"Výpis textu do daného obdélníka. Výpis textu do daného obdélníka. Výpis textu do daného obdélníka.",
                 -1, f3, &left, nullptr, green);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen);
  GdipDrawRectangle(g, pen, 10, 140, 160, 160);
  GpStringFormat* s1 = nullptr;
  GdipCreateStringFormat(0, 0, &s1);
  GdipSetStringFormatAlign(s1, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(s1, StringAlignmentCenter);
  RectF right(200, 140, 160, 160);
  GdipDrawString(g, u"Text centrovaný do daného obdélníka. Text centrovaný do daného obdélníka. ", -1, f3, &right, s1,
                 green);
  GdipDrawRectangle(g, pen, 200, 140, 160, 160);
  GpStringFormat* s2 = nullptr;
  GdipCreateStringFormat(StringFormatFlagsDirectionVertical, 0, &s2);
  GpSolidFill* red = nullptr;
  GdipCreateSolidFill(0xFFFF0000, &red);
  // Runs the text down the page from (440, 20), in the 40 columns left of the canvas edge.
  at = RectF(W - 40, 20, 0, 0);
  GdipDrawString(g, u"Svislý text v okně vpravo", -1, f1, &at, s2, red);
  GdipDeleteBrush(red);
  GdipDeleteStringFormat(s2);
  GdipDeleteStringFormat(s1);
  GdipDeletePen(pen);
  GdipDeleteFont(f3);
  GdipDeleteFontFamily(verdana);
  GdipDeleteBrush(green);
  GdipDeleteFont(f2);
  GdipDeleteBrush(texture);
  GdipDisposeImage(reinterpret_cast<GpImage*>(wood));
  GdipDeleteBrush(blue);
  GdipDeleteFont(f1);
  GdipDeleteFontFamily(comic);
}

using Scenes = DrawingTest;

TEST_F(Scenes, Lines) {
  make_canvas(W, H);
  scene_lines(graphics_);
  save_png("scene_lines.png");
  // The top line: thin black centre on the thick yellow one, 440 long.
  expect_at(W / 2, 20, kBlack);
  expect_at(W / 2, 15, kYellow);
  expect_at(W / 2, 26, kWhite);
  expect_at(19, 17, kWhite);
  expect_at(W - 21, 17, kYellow);
  // Centred border around the first rectangle, inset border in the second.
  expect_at(16, 65, kYellow);
  expect_at(24, 65, kYellow);
  expect_at(16, 135, kWhite);
  expect_at(24, 135, kYellow);
  expect_at(W - 22, 135, kYellow);
  expect_at(W - 19, 135, kWhite);
  // The arrow line: round anchor left of (40, 190), arrow tip at (220, 190).
  expect_at(25, 190, kLightRed);
  expect_at(100, 190, kLightRed);
  expect_at(205, 175, kWhite);  // the head narrows towards its tip
  expect_at(190, 176, kLightRed);
  expect_at(223, 190, kWhite);
  // Diamond start left of 260, triangle end past 460.
  expect_at(245, 190, kLightRed);
  expect_at(464, 190, kLightRed);
  // The triangle is 10 long and reaches 10 rows up at its base, so 4 columns out it reaches about
  // 6 rows up, and row 183, 7 up, is clear.
  expect_at(464, 183, kWhite);
  // The ring: wood on the outline, white inside and outside.
  Rgb wood = rgb_of(at(40, 290));
  EXPECT_GT(wood.r, wood.b + 60);
  EXPECT_EQ(at(W / 2, 290), kWhite);
  EXPECT_EQ(at(10, 290), kWhite);
  EXPECT_NE(at(40 + (W - 100) / 2, 240), kWhite);
  // The joins: miter, round and bevel corners.
  expect_at(98, 382, kLightRed);
  // The round join has radius 10 around (160, 390). The centre of pixel (168, 382) is about 11.3
  // away and stays white; that of (166, 384) is about 8.5 away and is painted.
  expect_at(168, 382, kWhite);
  expect_at(166, 384, kLightRed);
  // The bevel cuts from (240, 380) to (250, 390), where the offsets right and up add up to 10;
  // here they are 6.5 + 5.5 = 12, outside.
  expect_at(246, 384, kWhite);
  expect_at(240, 440, kLightRed);
  // Triangle caps at the arms' ends.
  expect_at(44, 390, kLightRed);
  expect_at(90, 484, kLightRed);
}

TEST_F(Scenes, Areas) {
  make_canvas(W, H);
  scene_areas(graphics_);
  save_png("scene_areas.png");
  expect_at(0, 0, 0xFFFFFF00, 3);
  expect_at(W - 1, H - 1, 0xFF0000FF, 6);
  // Dark red ellipse at (10, 10, 220, 100), wood one at (250, 10, 220, 100).
  expect_at(120, 60, 0xFFD00000);
  expect_at(12, 12, at(13, 12), 8);  // outside the ellipse: the gradient
  Rgb wood = rgb_of(at(360, 60));
  EXPECT_GT(wood.r, wood.b + 60);
  EXPECT_GT(wood.g, wood.b + 20);
  // The hatch circle at (190, 120, 100, 100): only its two colours inside.
  int red = 0, cyan = 0;
  // The 40 x 40 square lies well inside the circle of radius 50: its corners are some 28 pixels
  // from the centre (240, 170), so no gradient pixel gets in.
  for (int y = 150; y < 190; ++y)
    for (int x = 220; x < 260; ++x) {
      ARGB c = at(x, y);
      ASSERT_TRUE(c == 0xFFFF0000 || c == 0xFF80FFFF) << x << "," << y;
      (c == 0xFFFF0000 ? red : cyan)++;
    }
  // Of the 1600 pixels probed, more than three cyan for each red keeps red below 400, and the next
  // line keeps it above 40.
  EXPECT_GT(cyan, red * 3);
  EXPECT_GT(red, 40);
}

TEST_F(Scenes, Text) {
  make_canvas(W, H);
  scene_text(graphics_);
  save_png("scene_text.png");
  // The heading in blue near the top left.
  Box heading = ink(40, Rect(0, 0, 300, 40));
  EXPECT_GE(heading.left, 10);
  EXPECT_LT(heading.left, 20);
  // The wood letters below it.
  Box fill = ink(40, Rect(0, 40, W - 45, 95));
  EXPECT_GT(fill.width(), 250);
  EXPECT_GT(fill.height(), 45);
  // Green text inside each box, which holds nothing else.
  for (int left : {10, 200}) {
    // One pixel in from each side: the outline lies on columns left and left + 160, and its black
    // would count as ink.
    Box inside = ink(40, Rect(left + 1, 141, 159, 159));
    EXPECT_FALSE(inside.empty());
    EXPECT_GT(inside.height(), 40);
    EXPECT_NE(at(left, 200), kWhite);  // the outline
  }
  Box centred = ink(40, Rect(201, 141, 159, 159));
  // The box centre is 200 + 80 = 280 across and 140 + 80 = 220 down.
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 280, 6);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 220, 6);
  // The vertical text along the right edge.
  Box vertical = ink(40, Rect(W - 45, 0, 45, H));
  EXPECT_GT(vertical.height(), 250);
  EXPECT_GE(vertical.left, W - 40);
  EXPECT_GE(vertical.top, 20);
}

}  // namespace
}  // namespace drawing_test
