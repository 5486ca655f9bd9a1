// Solid, gradient, hatch and texture fills, and pens made of brushes.
#include "gdiplus/brush_internal.h"
#include "gdiplus/hatch_patterns.h"
#include "test_drawing_support.h"

namespace drawing_test {
namespace {

using Brushes = DrawingTest;

// The canvas starts as opaque blue, so the result shows how a half-transparent brush mixes with
// what is already there.
TEST_F(Brushes, TranslucentFillBlendsByAlpha) {
  make_canvas(20, 20, 0xFF0000FF);
  BrushHolder half_red(0x80FF0000);
  ASSERT_EQ(GdipFillRectangleI(graphics_, half_red, 0, 0, 20, 20), Ok);
  // Alpha 0x80 is 128 of 255, so red comes to 128 (0x80) and the blue keeps 127 (0x7F), while the
  // target stays opaque. The tolerance of 1 leaves room for rounding.
  expect_at(10, 10, 0xFF80007F, 1);
}

TEST_F(Brushes, HorizontalGradientGivesEveryColumnOneRisingGrey) {
  const int w = 200;
  make_canvas(w, 30, 0);
  // The gradient line ends at x = 200, one past the last column, so the canvas shows exactly one
  // period and no tiled repeat.
  Point a(0, 0), b(w, 0);
  BrushHolder grad;
  ASSERT_EQ(GdipCreateLineBrushI(&a, &b, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &grad.brush), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, grad, 0, 0, w, 30), Ok);
  std::vector<ARGB> px = pixels();
  // Starts below any channel value, so column 0 passes the rising check even with grey 0.
  int previous = -1;
  for (int x = 0; x < w; ++x) {
    ARGB top = px[x];
    EXPECT_EQ(top >> 24, 0xFFu);
    // Row 29 is the last one; equality with row 0 shows that the colour does not change down the
    // column.
    EXPECT_EQ(px[size_t(29) * w + x], top) << "column " << x;
    Rgb c = rgb_of(top);
    EXPECT_EQ(c.r, c.g);
    EXPECT_EQ(c.g, c.b);
    EXPECT_GE(c.r, previous) << "column " << x;
    // Column 100 should be near 100 * 255 / 200 = 127, and the last column, 199, near 253 rather
    // than pure white.
    EXPECT_NEAR(c.r, x * 255 / w, 2) << "column " << x;
    previous = c.r;
  }
}

TEST_F(Brushes, DiagonalGradientRunsCornerToCorner) {
  make_canvas(100, 100);
  Point a(0, 0), b(100, 100);
  BrushHolder grad;
  ASSERT_EQ(GdipCreateLineBrushI(&a, &b, 0xFFFFFF00, 0xFF0000FF, WrapModeTile, &grad.brush), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, grad, 0, 0, 100, 100), Ok);
  expect_at(0, 0, 0xFFFFFF00, 3);
  expect_at(99, 99, 0xFF0000FF, 6);
  // This pixel's centre lies at 50.5 of 100 along both axes, so yellow and blue mix about evenly,
  // near (126, 126, 129).
  expect_at(50, 50, 0xFF808080, 4);
  // Along the other diagonal the colour stays the same.
  EXPECT_LE(color_distance(at(0, 99), at(99, 0)), 2);
  // (0, 99) projects onto the middle of the gradient line, almost where (50, 50) lies.
  EXPECT_LE(color_distance(at(0, 99), at(50, 50)), 3);
}

TEST_F(Brushes, GradientBadArguments) {
  Point a(5, 5);
  GpLineGradient* g = nullptr;
  // Two equal points give the gradient no direction. The check asks only for a failure and leaves
  // the exact status open.
  EXPECT_NE(GdipCreateLineBrushI(&a, &a, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &g), Ok);
  EXPECT_EQ(GdipCreateLineBrushI(nullptr, &a, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &g), InvalidParameter);
  Point b(9, 9);
  // 17 lies outside the WrapMode values, which run from 0 to 4.
  EXPECT_EQ(GdipCreateLineBrushI(&a, &b, 0xFF000000, 0xFFFFFFFF, 17, &g), InvalidParameter);
}

TEST_F(Brushes, DottedDiamondHatchRepeatsItsPatternFromTheOrigin) {
  make_canvas(40, 40);
  BrushHolder hatch;
  ASSERT_EQ(GdipCreateHatchBrush(HatchStyleDottedDiamond, 0xFFFF0000, 0xFF80FFFF, &hatch.brush), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, hatch, 3, 3, 30, 30), Ok);
  const platform::HatchPattern* p = platform::hatch_pattern(HatchStyleDottedDiamond);
  ASSERT_NE(p, nullptr);
  // Foreground pixels among the 900 filled ones; the limits below allow roughly 3 to 17 percent.
  int fore = 0;
  for (int y = 3; y < 33; ++y)
    for (int x = 3; x < 33; ++x) {
      // The bit is looked up with canvas coordinates although the rectangle starts at (3, 3), so a
      // pattern anchored to the rectangle's corner would fail.
      bool on = platform::hatch_bit(*p, x, y);
      fore += on;
      ASSERT_EQ(at(x, y), on ? 0xFFFF0000 : 0xFF80FFFF) << x << "," << y;
    }
  // Sparse dots on a diamond lattice.
  EXPECT_GT(fore, 30);
  EXPECT_LT(fore, 150);
  EXPECT_TRUE(platform::hatch_bit(*p, 0, 0));
  EXPECT_TRUE(platform::hatch_bit(*p, 4, 4));
  EXPECT_TRUE(platform::hatch_bit(*p, 2, 6));
  EXPECT_FALSE(platform::hatch_bit(*p, 1, 0));
}

TEST_F(Brushes, HatchTableLooksLikeItsNames) {
  using platform::hatch_bit;
  using platform::hatch_pattern;
  // Foreground pixels in one 8 x 8 cell. The table entry is dereferenced unchecked, so the style
  // must have an entry; the loop below asserts that before it counts.
  auto count = [](int style) {
    int n = 0;
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) n += hatch_bit(*hatch_pattern(style), x, y);
    return n;
  };
  for (int s = HatchStyleMin; s <= HatchStyleMax; ++s) {
    ASSERT_NE(hatch_pattern(s), nullptr) << s;
    EXPECT_GT(count(s), 0) << s;
    // A count strictly between 0 and 64 means that both colours appear in the cell.
    EXPECT_LT(count(s), 64) << s;
  }
  EXPECT_EQ(hatch_pattern(HatchStyleTotal), nullptr);
  EXPECT_EQ(hatch_pattern(-1), nullptr);
  // The percentages rise.
  const int percent[] = {HatchStyle05Percent, HatchStyle10Percent, HatchStyle20Percent, HatchStyle25Percent,
                         HatchStyle30Percent, HatchStyle40Percent, HatchStyle50Percent, HatchStyle60Percent,
                         HatchStyle70Percent, HatchStyle75Percent, HatchStyle80Percent, HatchStyle90Percent};
  // Strictly greater, so two neighbouring percentages with the same density would fail.
  for (size_t i = 1; i < std::size(percent); ++i) EXPECT_GT(count(percent[i]), count(percent[i - 1]));
  // Horizontal: whole rows; vertical: whole columns.
  for (int x = 0; x < 8; ++x) EXPECT_TRUE(hatch_bit(*hatch_pattern(HatchStyleHorizontal), x, 0));
  for (int y = 0; y < 8; ++y) EXPECT_TRUE(hatch_bit(*hatch_pattern(HatchStyleVertical), 0, y));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(hatch_bit(*hatch_pattern(HatchStyleForwardDiagonal), i, i));
  for (int i = 0; i < 8; ++i) EXPECT_TRUE(hatch_bit(*hatch_pattern(HatchStyleBackwardDiagonal), 7 - i, i));
  EXPECT_EQ(count(HatchStyle50Percent), 32);

  GpHatch* h = nullptr;
  // 53 is HatchStyleTotal, the first value after the last style.
  EXPECT_EQ(GdipCreateHatchBrush(53, 0, 0, &h), InvalidParameter);
  EXPECT_EQ(GdipCreateHatchBrush(-2, 0, 0, &h), InvalidParameter);
}

// A 4 x 4 tile of sixteen different colours.
ARGB tile_color(int x, int y) { return 0xFF000000 | ARGB(x * 60) << 16 | ARGB(y * 60) << 8 | 0x40; }

// Adds one small source bitmap to the drawing fixture. Tests call make_tile() themselves, and
// tile_ stays null until then.
class Textures : public DrawingTest {
 protected:
  void make_tile() {
    // An ASSERT in this helper returns only from the helper, not from the test that called it.
    ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &tile_), Ok);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) ASSERT_EQ(GdipBitmapSetPixel(tile_, x, y, tile_color(x, y)), Ok);
  }
  void TearDown() override {
    // The tile goes before the base fixture's own teardown, which must therefore stay the last
    // call.
    if (tile_) GdipDisposeImage(reinterpret_cast<GpImage*>(tile_));
    DrawingTest::TearDown();
  }
  GpBitmap* tile_ = nullptr;
};

TEST_F(Textures, TextureFillTilesTheImageFromTheOrigin) {
  make_canvas(30, 30);
  make_tile();
  BrushHolder texture;
  ASSERT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile_), WrapModeTile, &texture.brush), Ok);
  // The brush keeps its own copy: later changes of the image do not show.
  ASSERT_EQ(GdipBitmapSetPixel(tile_, 0, 0, 0xFFFFFFFF), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, texture, 5, 5, 20, 20), Ok);
  // The tile is anchored to the canvas origin: the first filled column, 5, shows tile column 5 % 4
  // = 1, not 0.
  for (int y = 5; y < 25; ++y)
    for (int x = 5; x < 25; ++x) ASSERT_EQ(at(x, y), tile_color(x % 4, y % 4)) << x << "," << y;
  expect_at(4, 10, 0xFFFFFFFF);
}

TEST_F(Textures, FlippedTilingMirrorsNeighbours) {
  make_canvas(16, 16);
  make_tile();
  BrushHolder texture;
  ASSERT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile_), WrapModeTileFlipX, &texture.brush), Ok);
  ASSERT_EQ(GdipFillRectangleI(graphics_, texture, 0, 0, 16, 16), Ok);
  expect_at(3, 1, tile_color(3, 1));
  expect_at(4, 1, tile_color(3, 1));  // the mirror image starts with the same column
  // Column 7 ends the mirrored copy with tile column 0. Only x is flipped, so row 1 stays row 1.
  expect_at(7, 1, tile_color(0, 1));
}

TEST_F(Textures, PenOfATextureBrushDrawsTheTexture) {
  make_canvas(60, 60);
  make_tile();
  BrushHolder texture;
  ASSERT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile_), WrapModeTile, &texture.brush), Ok);
  GpPen* pen = nullptr;
  ASSERT_EQ(GdipCreatePen2(texture, 10, UnitWorld, &pen), Ok);
  // The pen copies the brush: deleting the brush leaves the pen working.
  GdipDeleteBrush(texture.brush);
  // The brush is already deleted, so the holder must not keep the old pointer.
  texture.brush = nullptr;
  ASSERT_EQ(GdipDrawEllipseI(graphics_, pen, 10, 10, 40, 40), Ok);
  // The ellipse's left edge is at x = 10 and the pen is 10 wide, so it covers about 5 to 15 on row
  // 30. Columns 6 to 13 stay clear of the smoothed borders.
  for (int x = 6; x < 14; ++x) EXPECT_EQ(at(x, 30), tile_color(x % 4, 30 % 4)) << x;
  // The centre is not touched, which shows that the outline was stroked and not filled.
  expect_at(30, 30, 0xFFFFFFFF);
  GdipDeletePen(pen);
}

TEST_F(Textures, BadTextureArguments) {
  make_tile();
  GpTexture* t = nullptr;
  EXPECT_EQ(GdipCreateTexture(nullptr, WrapModeTile, &t), InvalidParameter);
  EXPECT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile_), 9, &t), InvalidParameter);
  EXPECT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile_), WrapModeTile, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDeleteBrush(nullptr), InvalidParameter);
  EXPECT_EQ(GdipCreateSolidFill(0, nullptr), InvalidParameter);
}

}  // namespace
}  // namespace drawing_test
