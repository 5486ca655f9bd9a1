// The real display-modes program on the headless backend, driven by scripts:
// each mode seen on screenshots, the open dialog's proposal read from the dump.
#include <gtest/gtest.h>

#include <fstream>

#include "program_test.h"

namespace {

using program_test::busy_pattern;
using program_test::Picture;

constexpr uint32_t kWhite = 0xFFFFFF;  // the class brush, COLOR_WINDOW + 1
constexpr int kClientW = 784;
constexpr int kClientH = 542;

// Four flat quadrants, so scaled copies keep exact colours inside them.
uint32_t quadrants(int x, int y, int w, int h) {
  const bool right = x >= w / 2, bottom = y >= h / 2;
  return bottom ? (right ? 0xFFFF00 : 0x0000FF) : (right ? 0x00FF00 : 0xFF0000);
}

class ViewmodesProgram : public program_test::ProgramTest {
 protected:
  ViewmodesProgram() : ProgramTest(VIEWMODES_EXE, {kClientW, kClientH}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    program_test::write_image(file("small.png"), 400, 300, [](int x, int y) { return quadrants(x, y, 400, 300); });
    program_test::write_image(file("square.png"), 100, 100, [](int x, int y) { return quadrants(x, y, 100, 100); });
    program_test::write_image(file("large.png"), 1000, 800, busy_pattern);
  }

  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32769\n"; }
};

// Checks that the rectangle (x, y, w, h) of `p` shows the quadrant image and
// that the pixels just outside it are the background.
void expect_quadrants_at(const Picture& p, int x, int y, int w, int h, const std::string& what) {
  const int qx = w / 4, qy = h / 4;  // the middle of each quadrant
  EXPECT_EQ(p.pixel(x + qx, y + qy), 0xFF0000u) << what;
  EXPECT_EQ(p.pixel(x + w - 1 - qx, y + qy), 0x00FF00u) << what;
  EXPECT_EQ(p.pixel(x + qx, y + h - 1 - qy), 0x0000FFu) << what;
  EXPECT_EQ(p.pixel(x + w - 1 - qx, y + h - 1 - qy), 0xFFFF00u) << what;
  EXPECT_EQ(p.pixel(x + 1, y + 1), 0xFF0000u) << what;
  EXPECT_EQ(p.pixel(x + w - 2, y + h - 2), 0xFFFF00u) << what;
  for (auto [ox, oy] : {std::pair{x - 1, y + qy}, {x + w, y + qy}, {x + qx, y - 1}, {x + qx, y + h}})
    if (ox >= 0 && oy >= 0 && ox < p.width && oy < p.height) {
      EXPECT_EQ(p.pixel(ox, oy), kWhite) << what << " outside";
    }
}

TEST_F(ViewmodesProgram, OpenedImageIsFittedThenEachViewCommandRedraws) {
  const std::string script = open("small.png") + shot("fit.png") + "command 32771\n" + shot("stretch.png") +
                             "command 32772\n" + shot("cached.png") + "command 32773\n" + shot("quality.png") +
                             "command 32770\n" + shot("fit_again.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  // 400 x 300 fits 784 x 542: natural size, centred, halves rounded down.
  expect_quadrants_at(screenshot("fit.png"), 192, 121, 400, 300, "fit");
  expect_quadrants_at(screenshot("fit_again.png"), 192, 121, 400, 300, "fit again");
  // Stretched: enlarged to the whole client area, corners included.
  Picture stretch = screenshot("stretch.png");
  expect_quadrants_at(stretch, 0, 0, kClientW, kClientH, "stretch");
  EXPECT_EQ(stretch.pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(stretch.pixel(kClientW - 1, kClientH - 1), 0xFFFF00u);
  // Cached bitmap: natural size at the top-left corner.
  expect_quadrants_at(screenshot("cached.png"), 0, 0, 400, 300, "cached");
  // 400 x 300 x s falls just below 52 x 39: copies of 51 x 38 at x 5 and 61,
  // y 5 and 48.
  Picture quality = screenshot("quality.png");
  for (auto [x, y] : {std::pair{5, 5}, {61, 5}, {5, 48}, {61, 48}})
    expect_quadrants_at(quality, x, y, 51, 38, "quality copy at " + std::to_string(x) + "," + std::to_string(y));
  EXPECT_EQ(quality.pixel(200, 200), kWhite);
}

TEST_F(ViewmodesProgram, QualityCopiesOfASmallSquare) {
  ASSERT_EQ(run(open("square.png") + "command 32773\n" + shot("quality.png")), 0) << stderr_text();
  Picture p = screenshot("quality.png");
  for (auto [x, y] : {std::pair{5, 5}, {22, 5}, {5, 22}, {22, 22}})
    expect_quadrants_at(p, x, y, 12, 12, "copy at " + std::to_string(x) + "," + std::to_string(y));
  EXPECT_EQ(p.pixel(34, 34), kWhite);
}

// One-pixel stripes, black and white, shrunk 100 -> 12: nearest neighbour
// keeps pure black and white, the low quality samples two neighbours at a
// point (greys of every shade), the high qualities average the whole
// footprint (greys close to the middle).
TEST_F(ViewmodesProgram, TheCopiesDifferAsTheirInterpolationModes) {
  program_test::write_image(file("stripes.png"), 100, 100, [](int x, int) { return x % 2 ? 0xFFFFFFu : 0u; });
  ASSERT_EQ(run(open("stripes.png") + "command 32773\n" + shot("quality.png")), 0) << stderr_text();
  Picture p = screenshot("quality.png");
  struct Spread {
    int pure = 0, middle = 0, other = 0;  // pixels at 0 or 255, within 96..160, the rest
  };
  auto spread = [&](int x0, int y0) {
    Spread s;
    for (int y = y0 + 1; y < y0 + 11; ++y)
      for (int x = x0 + 1; x < x0 + 11; ++x) {
        int g = p.pixel(x, y) & 0xFF;
        (g == 0 || g == 255 ? s.pure : g >= 96 && g <= 160 ? s.middle : s.other)++;
      }
    return s;
  };
  // The inner 10 x 10 pixels of each 12 x 12 copy.
  Spread low = spread(5, 5), nearest = spread(22, 5), bilinear = spread(5, 22), bicubic = spread(22, 22);
  EXPECT_EQ(nearest.pure, 100);
  EXPECT_LT(low.pure, 100);
  EXPECT_GE(low.other, 20);
  EXPECT_EQ(bilinear.middle, 100);
  EXPECT_EQ(bicubic.middle, 100);
}

TEST_F(ViewmodesProgram, LargeImageFitsByHeightAndIsCutInCachedMode) {
  ASSERT_EQ(run(open("large.png") + shot("fit.png") + "command 32772\n" + shot("cached.png")), 0) << stderr_text();
  // 1000 x 800 in 784 x 542: the height limits, 677 x 542 at (53, 0).
  Picture fit = screenshot("fit.png");
  EXPECT_EQ(fit.pixel(52, 271), kWhite);
  EXPECT_NE(fit.pixel(54, 271), kWhite);
  EXPECT_NE(fit.pixel(729, 271), kWhite);
  EXPECT_EQ(fit.pixel(730, 271), kWhite);
  // Unscaled from the top-left corner, cut at the right and bottom edges.
  Picture cached = screenshot("cached.png");
  EXPECT_EQ(cached.differing(0, 0, kClientW, kClientH, busy_pattern), 0);
}

TEST_F(ViewmodesProgram, ModeChosenWithoutImageAppliesToTheNextAndFailedLoadEmptiesTheProposal) {
  std::ofstream(file("broken.png")) << "not an image";
  const std::string script = "command 32771\n" + shot("empty.png") + open("small.png") + shot("stretch.png") +
                             open("broken.png") + "cancel\ncommand 32769\n" + "dump " + file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << stderr_text();
  Picture empty = screenshot("empty.png");
  int coloured = 0;
  for (int y = 0; y < kClientH; ++y)
    for (int x = 0; x < kClientW; ++x) coloured += empty.pixel(x, y) != kWhite;
  EXPECT_EQ(coloured, 0);
  expect_quadrants_at(screenshot("stretch.png"), 0, 0, kClientW, kClientH, "stretch");
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_NE(d.find("event open-file (proposed '" + file("small.png") + "') -> " + file("broken.png")), std::string::npos)
      << d;
  EXPECT_NE(d.find("event open-file (proposed '') -> cancel"), std::string::npos) << d;
}

}  // namespace
