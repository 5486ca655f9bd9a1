#include <gtest/gtest.h>

#include "frame/fit_rect.h"

using frame::fit_rect;
using frame::FitPlacement;
using frame::FitRect;

namespace {
struct Case {
  UINT W, H, w, h;
  FitRect centred;
};

std::string show(const FitRect& r) {
  return "(" + std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + ")";
}

void check(const Case& c) {
  const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " in " + std::to_string(c.W) + "x" +
                           std::to_string(c.H);
  EXPECT_EQ(show(fit_rect(c.W, c.H, c.w, c.h, FitPlacement::Centred)), show(c.centred)) << what;
  // Top-left placement: the same size at the area's corner.
  FitRect corner{0, 0, c.centred.width, c.centred.height};
  EXPECT_EQ(show(fit_rect(c.W, c.H, c.w, c.h, FitPlacement::TopLeft)), show(corner)) << what;
}
}  // namespace

TEST(FitRect, WorkedExamples) {
  const Case cases[] = {
      // 800 x 600 area.
      {800, 600, 400, 300, {200, 150, 400, 300}},
      {800, 600, 401, 301, {199, 149, 401, 301}},  // odd pixel to the right and bottom
      {800, 600, 1000, 300, {0, 180, 800, 240}},
      {800, 600, 600, 1200, {250, 0, 300, 600}},
      {800, 600, 1600, 1200, {0, 0, 800, 600}},  // equal quotients: the width limits
      {800, 600, 800, 601, {1, 0, 798, 600}},    // 800 * 600 / 601 truncates to 798
      {800, 600, 800, 600, {0, 0, 800, 600}},
      {3, 3, 1, 1, {1, 1, 1, 1}},
      {2, 2, 3, 3, {0, 0, 2, 2}},
      // Picture area of the EXIF viewer, 484 x 260.
      {484, 260, 320, 240, {82, 10, 320, 240}},
      {484, 260, 2048, 1536, {69, 0, 346, 260}},
      {484, 260, 1000, 200, {0, 82, 484, 96}},
      // Histogram window's picture area, 524 x 320.
      {524, 320, 1600, 1200, {49, 0, 426, 320}},
      {524, 320, 400, 300, {62, 10, 400, 300}},
      // A 1024 x 768 screen.
      {1024, 768, 800, 600, {112, 84, 800, 600}},
      {1024, 768, 2048, 1536, {0, 0, 1024, 768}},
      {1024, 768, 1024, 1536, {256, 0, 512, 768}},
  };
  for (const Case& c : cases) check(c);
}

TEST(FitRect, ProductsAre32BitUnsigned) {
  // 140000 * 70000 wraps in 32 bits: 9800000000 mod 2^32 = 1210065408, / 140000 = 8643.
  EXPECT_EQ(show(fit_rect(70000, 70000, 140000, 140000, FitPlacement::TopLeft)), show({0, 0, 70000, 8643}));
}

TEST(FitRect, AtTheCornerOfAnAreaThatDoesNotStartAtTheOrigin) {
  const RECT area{10, 20, 110, 70};  // 100 x 50
  EXPECT_EQ(show(frame::fit_at_corner(area, 40, 20)), show(FitRect{10, 20, 40, 20}));
  EXPECT_EQ(show(frame::fit_at_corner(area, 400, 100)), show(FitRect{10, 20, 100, 25}));
  EXPECT_EQ(show(frame::fit_at_corner(area, 100, 500)), show(FitRect{10, 20, 10, 50}));
}

TEST(FitRect, ZeroSizesNeverDivideByZero) {
  const Case cases[] = {
      {800, 600, 0, 0, {400, 300, 0, 0}},
      {0, 0, 0, 0, {0, 0, 0, 0}},
      {0, 0, 10, 10, {0, 0, 0, 0}},      // no area: nothing visible
      {800, 0, 400, 300, {400, 0, 0, 0}},  // height limits at 0
      {0, 600, 0, 700, {0, 300, 0, 0}},  // 0 / 0 across: the width limits, 0 x 0
      {0, 600, 0, 500, {0, 50, 0, 500}},   // a zero-wide image that fits
      {800, 600, 0, 1200, {400, 0, 0, 600}},
      {800, 600, 1600, 0, {0, 300, 800, 0}},
  };
  for (const Case& c : cases) check(c);
}
