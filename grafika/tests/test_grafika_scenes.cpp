// The gallery's three scenes of lines, areas and text, drawn by the
// program's own code on a device context off screen and probed where their
// figures must be, with the wood texture of its resources. The pictures are
// written to drawing_output/ in the build tree for looking at.
#include "gdi/dc_surface.h"
#include "grafika/sceny.h"
#include "test_drawing_support.h"

namespace drawing_test {
namespace {

constexpr int W = 480, H = 540;
constexpr ARGB kWhite = 0xFFFFFFFF, kBlack = 0xFF000000, kYellow = 0xFFFFFF40, kLightRed = 0xFFFF4040;

class Scenes : public DrawingTest {
 protected:
  // The scene drawn on the canvas through a device context, as the window's
  // paint handler draws it.
  void draw(void (*scene)(HDC, int, int)) {
    // The canvas's own Graphics ends its drawing, so the DC's is the only one.
    ASSERT_EQ(GdipDeleteGraphics(graphics_), Ok);
    graphics_ = nullptr;
    cairo_surface_t* surface = platform::bitmap_begin_draw(canvas_);
    ASSERT_NE(surface, nullptr);
    HDC dc = platform::create_surface_dc(surface, nullptr);
    ASSERT_NE(dc, nullptr);
    scene(dc, W, H);
    platform::release_surface_dc(dc);
    platform::bitmap_end_draw(canvas_);
  }
};

TEST_F(Scenes, Lines) {
  make_canvas(W, H);
  draw(grafika::kresli_cary);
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
  expect_at(464, 183, kWhite);
  // The ring: wood on the outline, white inside and outside.
  Rgb wood = rgb_of(at(40, 290));
  EXPECT_GT(wood.r, wood.b + 60);
  EXPECT_EQ(at(W / 2, 290), kWhite);
  EXPECT_EQ(at(10, 290), kWhite);
  EXPECT_NE(at(40 + (W - 100) / 2, 240), kWhite);
  // The joins: miter, round and bevel corners.
  expect_at(98, 382, kLightRed);
  expect_at(168, 382, kWhite);
  expect_at(166, 384, kLightRed);
  expect_at(246, 384, kWhite);
  expect_at(240, 440, kLightRed);
  // Triangle caps at the arms' ends.
  expect_at(44, 390, kLightRed);
  expect_at(90, 484, kLightRed);
}

TEST_F(Scenes, Areas) {
  make_canvas(W, H);
  draw(grafika::kresli_plochy);
  save_png("scene_areas.png");
  expect_at(0, 0, 0xFFFFFF00, 3);
  expect_at(W - 1, H - 1, 0xFF0000FF, 6);
  // Dark red ellipse at (10, 10, 220, 100), wood one at (250, 10, 220, 100).
  expect_at(120, 60, 0xFFD00000);
  expect_at(12, 12, at(13, 12), 8);  // outside the ellipse: the gradient
  Rgb wood = rgb_of(at(360, 60));
  EXPECT_GT(wood.r, wood.b + 60);
  EXPECT_GT(wood.g, wood.b + 20);
  // The hatch circle at (190, 120, 100, 100): the dotted diamond, red dots
  // on cyan, in 8 x 8 tiles from the picture's corner.
  const char* const diamond[8] = {"#.......", "........", "..#...#.", "........",
                                  "....#...", "........", "..#...#.", "........"};
  int wrong = 0;
  for (int y = 150; y < 190; ++y)
    for (int x = 220; x < 260; ++x) wrong += at(x, y) != (diamond[y % 8][x % 8] == '#' ? 0xFFFF0000 : 0xFF80FFFF);
  EXPECT_EQ(wrong, 0);
}

TEST_F(Scenes, Text) {
  make_canvas(W, H);
  draw(grafika::kresli_text);
  save_png("scene_text.png");
  // The heading in blue near the top left.
  Box heading = ink(40, Rect(0, 0, 300, 40));
  EXPECT_GE(heading.left, 10);
  EXPECT_LT(heading.left, 20);
  // 26 px (not points): about 21 px of ink from the accent of "í" to the
  // baseline.
  EXPECT_NEAR(heading.height(), 21, 2);
  // The wood letters below it.
  Box fill = ink(40, Rect(0, 40, W - 45, 95));
  EXPECT_GT(fill.width(), 250);
  // 64 px: about 60 px from the accents to the descenders of "ý" and "p".
  EXPECT_NEAR(fill.height(), 60, 3);
  // Green text inside each box, which holds nothing else.
  for (int left : {10, 200}) {
    Box inside = ink(40, Rect(left + 1, 141, 159, 159));
    EXPECT_FALSE(inside.empty());
    EXPECT_GT(inside.height(), 40);
    EXPECT_NE(at(left, 200), kWhite);  // the outline
  }
  Box centred = ink(40, Rect(201, 141, 159, 159));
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
