// Lines, rectangles, ellipses and paths: which pixels they cover.
#include <cmath>
#include <limits>

#include "test_drawing_support.h"

namespace drawing_test {
namespace {

constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kYellow = 0xFFFFFF40, kRed = 0xFFFF4040;

using Shapes = DrawingTest;

TEST_F(Shapes, WideLineIsCentredOnItsPathAndThinLineCoversTheRowBelowTheCoordinate) {
  make_canvas(120, 60);
  PenHolder wide(kYellow, 12), thin(kBlack, 1);
  ASSERT_EQ(GdipDrawLineI(graphics_, wide, 20, 20, 100, 20), Ok);
  ASSERT_EQ(GdipDrawLineI(graphics_, thin, 20, 20, 100, 20), Ok);
  // Twelve rows, six on either side of the centre row 20.
  expect_at(50, 13, kWhite);
  for (int y = 14; y <= 25; ++y) expect_at(50, y, y == 20 ? kBlack : kYellow);
  expect_at(50, 26, kWhite);
  // Flat ends: from x = 20 up to, not including, 100.
  expect_at(19, 18, kWhite);
  expect_at(20, 18, kYellow);
  expect_at(99, 18, kYellow);
  expect_at(100, 18, kWhite);
}

TEST_F(Shapes, ZeroWidthPenDrawsOnePixelWideLines) {
  make_canvas(60, 120);
  PenHolder hair(kBlack, 0);
  // As a histogram bar: from (i, 100) up to (i, 100 - L) paints L pixels.
  ASSERT_EQ(GdipDrawLineI(graphics_, hair, 10, 100, 10, 60), Ok);
  EXPECT_EQ(ink(40, Rect(0, 0, 60, 120)).count, 40);
  Box b = ink();
  EXPECT_EQ(b.left, 10);
  EXPECT_EQ(b.right, 10);
  EXPECT_EQ(b.top, 60);
  EXPECT_EQ(b.bottom, 99);
  // A zero-length bar paints nothing.
  ASSERT_EQ(GdipDrawLineI(graphics_, hair, 30, 100, 30, 100), Ok);
  EXPECT_EQ(ink().count, 40);
}

TEST_F(Shapes, CentredAndInsetRectangleBorders) {
  make_canvas(160, 180);
  PenHolder wide(kYellow, 12), thin(kBlack, 1);
  ASSERT_EQ(GdipDrawRectangleI(graphics_, wide, 20, 20, 120, 50), Ok);
  ASSERT_EQ(GdipDrawRectangleI(graphics_, thin, 20, 20, 120, 50), Ok);
  // Centred: the band straddles the outline (columns 14..25 on the left).
  expect_at(13, 45, kWhite);
  expect_at(14, 45, kYellow);
  expect_at(20, 45, kBlack);
  expect_at(25, 45, kYellow);
  expect_at(26, 45, kWhite);
  expect_at(134, 45, kYellow);
  expect_at(140, 45, kBlack);
  expect_at(145, 45, kYellow);
  expect_at(146, 45, kWhite);

  ASSERT_EQ(GdipSetPenMode(wide, PenAlignmentInset), Ok);
  ASSERT_EQ(GdipDrawRectangleI(graphics_, wide, 20, 100, 120, 50), Ok);
  ASSERT_EQ(GdipDrawRectangleI(graphics_, thin, 20, 100, 120, 50), Ok);
  // Inset: the band lies inside the thin outline, twelve pixels deep.
  expect_at(19, 125, kWhite);
  expect_at(20, 125, kBlack);
  expect_at(31, 125, kYellow);
  expect_at(32, 125, kWhite);
  expect_at(127, 125, kWhite);
  expect_at(128, 125, kYellow);
  expect_at(139, 125, kYellow);
  expect_at(140, 125, kBlack);
  expect_at(141, 125, kWhite);
  expect_at(80, 99, kWhite);
  expect_at(80, 111, kYellow);
  expect_at(80, 112, kWhite);
  Box all = ink(40, Rect(0, 95, 160, 60));
  EXPECT_EQ(all.left, 20);
  EXPECT_EQ(all.right, 140);
  EXPECT_EQ(all.top, 100);
  EXPECT_EQ(all.bottom, 150);
}

TEST_F(Shapes, FilledRectangleCoversExactlyItsPixels) {
  make_canvas(40, 40);
  BrushHolder red(kRed);
  ASSERT_EQ(GdipFillRectangleI(graphics_, red, 5, 7, 10, 12), Ok);
  Box b = ink();
  EXPECT_EQ(b.left, 5);
  EXPECT_EQ(b.top, 7);
  EXPECT_EQ(b.right, 14);
  EXPECT_EQ(b.bottom, 18);
  EXPECT_EQ(b.count, 120);
}

TEST_F(Shapes, FilledEllipseStaysInsideItsRectangleAndTouchesItsSides) {
  make_canvas(120, 80);
  BrushHolder red(kRed);
  ASSERT_EQ(GdipFillEllipseI(graphics_, red, 10, 10, 100, 50), Ok);
  Box b = ink();
  EXPECT_NEAR(b.left, 10, 1);
  EXPECT_NEAR(b.right, 109, 1);
  EXPECT_NEAR(b.top, 10, 1);
  EXPECT_NEAR(b.bottom, 59, 1);
  expect_at(60, 35, kRed);
  expect_at(12, 12, kWhite);  // the corners of the rectangle stay clear
  expect_at(107, 57, kWhite);
  // About pi/4 of the rectangle.
  EXPECT_NEAR(double(b.count), M_PI / 4 * 100 * 50, 100);
}

TEST_F(Shapes, EllipseOutlineIsARingOfThePenWidth) {
  make_canvas(200, 140);
  PenHolder ring(kBlack, 20);
  ASSERT_EQ(GdipDrawEllipseI(graphics_, ring, 40, 20, 120, 100), Ok);
  expect_at(100, 70, kWhite);  // the hole
  expect_at(100, 20, kBlack);  // on the outline
  expect_at(100, 11, kBlack);
  expect_at(100, 8, kWhite);
  expect_at(40, 70, kBlack);
  expect_at(30, 70, kBlack);
  expect_at(29, 70, kWhite);
}

// The line (40, 30)-(140, 30) of width 20 with the given caps; how far ink
// reaches past each end, and how wide it gets near the ends.
struct CapCase {
  LineCap cap;
  int reach_start, reach_end;  // columns of ink beyond x = 40 and x = 140 (approximate)
  int spread;                  // rows of ink above the centre at the widest point near the end
};

TEST_F(Shapes, CapsHaveTheirShapes) {
  const CapCase cases[] = {
      {LineCapFlat, 0, 0, 10},        {LineCapSquare, 10, 10, 10},  {LineCapRound, 10, 10, 10},
      {LineCapTriangle, 10, 10, 10},  {LineCapNoAnchor, 0, 0, 10},  {LineCapSquareAnchor, 20, 20, 20},
      {LineCapRoundAnchor, 20, 20, 20}, {LineCapDiamondAnchor, 20, 20, 20}, {LineCapArrowAnchor, 0, 0, 20},
  };
  for (const CapCase& c : cases) {
    SCOPED_TRACE(int(c.cap));
    make_canvas(180, 60);
    PenHolder pen(kBlack, 20);
    ASSERT_EQ(GdipSetPenStartCap(pen, c.cap), Ok);
    ASSERT_EQ(GdipSetPenEndCap(pen, c.cap), Ok);
    ASSERT_EQ(GdipDrawLineI(graphics_, pen, 40, 30, 140, 30), Ok);
    Box b = ink();
    EXPECT_NEAR(40 - b.left, c.reach_start, 1);
    EXPECT_NEAR(b.right + 1 - 140, c.reach_end, 1);
    EXPECT_NEAR(30 - b.top, c.spread, 1);
    drop_canvas();
  }
}

TEST_F(Shapes, CapShapesDifferWhereTheirNamesSay) {
  make_canvas(200, 200);
  PenHolder pen(kBlack, 20);
  // Round: the corner beyond the end stays clear, the middle beyond is ink.
  GdipSetPenEndCap(pen, LineCapRound);
  GdipDrawLineI(graphics_, pen, 20, 20, 100, 20);
  expect_at(107, 20, kBlack);
  expect_at(108, 12, kWhite);
  // Square: the corner beyond the end is ink.
  GdipSetPenEndCap(pen, LineCapSquare);
  GdipDrawLineI(graphics_, pen, 20, 60, 100, 60);
  expect_at(108, 52, kBlack);
  // Triangle: a point; halfway out, only the middle is ink.
  GdipSetPenEndCap(pen, LineCapTriangle);
  GdipDrawLineI(graphics_, pen, 20, 100, 100, 100);
  expect_at(104, 100, kBlack);
  expect_at(106, 94, kWhite);
  // Arrow: the head is wider than the line and ends in a tip at the end point.
  GdipSetPenEndCap(pen, LineCapArrowAnchor);
  GdipDrawLineI(graphics_, pen, 20, 150, 150, 150);
  expect_at(120, 150 - 17, kBlack);
  expect_at(148, 150, kBlack);
  expect_at(148, 145, kWhite);
  expect_at(152, 150, kWhite);
  // Diamond: widest at the end point, a point beyond it.
  GdipSetPenEndCap(pen, LineCapFlat);
  GdipSetPenStartCap(pen, LineCapDiamondAnchor);
  GdipDrawLineI(graphics_, pen, 40, 180, 60, 180);
  expect_at(40, 162, kBlack);
  expect_at(22, 180, kBlack);
  expect_at(25, 168, kWhite);
}

// The polyline (50, 40) -> (90, 40) -> (90, 130) of width 20 meets at a right
// angle; the outer corner of the join is around (100, 30).
TEST_F(Shapes, LineJoinsShapeTheOuterCorner) {
  struct JoinCase {
    LineJoin join;
    bool corner, rounded;  // ink at (98, 32) and at (96, 34)
  };
  const JoinCase cases[] = {
      {LineJoinMiter, true, true}, {LineJoinRound, false, true}, {LineJoinBevel, false, false}};
  for (const JoinCase& c : cases) {
    SCOPED_TRACE(int(c.join));
    make_canvas(140, 150);
    GpPath* path = nullptr;
    ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
    ASSERT_EQ(GdipStartPathFigure(path), Ok);
    ASSERT_EQ(GdipAddPathLineI(path, 50, 40, 90, 40), Ok);
    ASSERT_EQ(GdipAddPathLineI(path, 90, 130, 90, 130), Ok);
    INT points = 0;
    ASSERT_EQ(GdipGetPointCount(path, &points), Ok);
    EXPECT_EQ(points, 3);  // one polyline, the repeated point dropped
    PenHolder pen(kRed, 20);
    ASSERT_EQ(GdipSetPenLineJoin(pen, c.join), Ok);
    ASSERT_EQ(GdipDrawPath(graphics_, pen, path), Ok);
    EXPECT_EQ(at(98, 32) != kWhite, c.corner);
    EXPECT_EQ(at(96, 34) != kWhite, c.rounded);
    expect_at(70, 40, kRed);   // the arms
    expect_at(90, 110, kRed);
    GdipDeletePath(path);
    drop_canvas();
  }
}

TEST_F(Shapes, PathFiguresAreSeparateAndAllDrawn) {
  make_canvas(200, 60);
  GpPath* path = nullptr;
  ASSERT_EQ(GdipCreatePath(FillModeAlternate, &path), Ok);
  GdipStartPathFigure(path);
  GdipAddPathLineI(path, 10, 10, 50, 10);
  GdipStartPathFigure(path);
  GdipAddPathLineI(path, 100, 40, 150, 40);
  PenHolder pen(kBlack, 1);
  ASSERT_EQ(GdipDrawPath(graphics_, pen, path), Ok);
  expect_at(30, 10, kBlack);
  expect_at(120, 40, kBlack);
  expect_at(75, 25, kWhite);  // nothing joins the figures
  GdipDeletePath(path);
}

TEST_F(Shapes, TranslucentPenBlendsOnceEvenWhereCapsOverlapTheLine) {
  make_canvas(120, 60);
  PenHolder pen(0x80000000, 10);
  GdipSetPenEndCap(pen, LineCapRoundAnchor);
  ASSERT_EQ(GdipDrawLineI(graphics_, pen, 20, 30, 80, 30), Ok);
  ARGB on_line = at(50, 30), under_cap = at(78, 30);
  EXPECT_NEAR(int(rgb_of(on_line).r), 127, 2);
  EXPECT_EQ(on_line, under_cap);
}

TEST_F(Shapes, BadArgumentsGiveStatusCodes) {
  make_canvas(50, 50);
  PenHolder pen(kBlack, 2);
  BrushHolder brush(kRed);
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(GdipDrawLineI(nullptr, pen, 0, 0, 10, 10), InvalidParameter);
  EXPECT_EQ(GdipDrawLineI(graphics_, nullptr, 0, 0, 10, 10), InvalidParameter);
  EXPECT_EQ(GdipDrawLine(graphics_, pen, nan, 0, 10, 10), InvalidParameter);
  EXPECT_EQ(GdipDrawRectangleI(graphics_, pen, 0, 0, -5, 10), InvalidParameter);
  EXPECT_EQ(GdipFillRectangleI(graphics_, brush, 0, 0, 10, -1), InvalidParameter);
  EXPECT_EQ(GdipFillEllipseI(graphics_, nullptr, 0, 0, 10, 10), InvalidParameter);
  EXPECT_EQ(GdipFillRectangleI(graphics_, brush, 0, 0, 0, 10), Ok);  // empty: nothing to do
  EXPECT_EQ(GdipDrawPath(graphics_, pen, nullptr), InvalidParameter);
  // Far-off coordinates draw what is visible of them.
  EXPECT_EQ(GdipDrawLineI(graphics_, pen, -2000000000, 25, 2000000000, 25), Ok);
  expect_at(25, 25, kBlack);
  EXPECT_EQ(GdipFillRectangleI(graphics_, brush, 2000000000, 2000000000, 2000000000, 2000000000), Ok);
  EXPECT_EQ(GdipDrawEllipseI(graphics_, pen, -1000000000, -1000000000, 2000000000, 2000000000), Ok);

  GpPen* p = nullptr;
  EXPECT_EQ(GdipCreatePen1(kBlack, -1, UnitWorld, &p), InvalidParameter);
  EXPECT_EQ(GdipCreatePen1(kBlack, 1, 42, &p), InvalidParameter);
  EXPECT_EQ(GdipCreatePen1(kBlack, 1, UnitWorld, nullptr), InvalidParameter);
  EXPECT_EQ(GdipCreatePen2(nullptr, 1, UnitWorld, &p), InvalidParameter);
  EXPECT_EQ(GdipSetPenMode(pen, 7), InvalidParameter);
  EXPECT_EQ(GdipSetPenStartCap(pen, 5), InvalidParameter);
  EXPECT_EQ(GdipSetPenEndCap(pen, 0x15), InvalidParameter);
  EXPECT_EQ(GdipSetPenLineJoin(pen, -1), InvalidParameter);
  EXPECT_EQ(GdipDeletePen(nullptr), InvalidParameter);
  GpPath* path = nullptr;
  EXPECT_EQ(GdipCreatePath(3, &path), InvalidParameter);
  EXPECT_EQ(GdipAddPathLineI(nullptr, 0, 0, 1, 1), InvalidParameter);
  EXPECT_EQ(GdipStartPathFigure(nullptr), InvalidParameter);
  EXPECT_EQ(GdipDeletePath(nullptr), InvalidParameter);
  EXPECT_EQ(GdipDeleteGraphics(nullptr), InvalidParameter);
  EXPECT_EQ(GdipSetInterpolationMode(graphics_, 42), InvalidParameter);
  EXPECT_EQ(GdipSetSmoothingMode(graphics_, 9), InvalidParameter);
}

TEST_F(Shapes, AntiAliasingWhenAskedFor) {
  make_canvas(60, 60);
  SmoothingMode mode;
  ASSERT_EQ(GdipGetSmoothingMode(graphics_, &mode), Ok);
  EXPECT_EQ(mode, SmoothingModeNone);  // the default: pixel exact
  ASSERT_EQ(GdipSetSmoothingMode(graphics_, SmoothingModeAntiAlias), Ok);
  BrushHolder black(kBlack);
  ASSERT_EQ(GdipFillEllipseI(graphics_, black, 5, 5, 50, 50), Ok);
  int partial = 0;
  for (ARGB c : pixels())
    if (c != kWhite && c != kBlack) ++partial;
  EXPECT_GT(partial, 40);  // grey edge pixels
}

}  // namespace
}  // namespace drawing_test
