// The four copies' places and sizes, truncated from the single-precision factor.
#include <gtest/gtest.h>

#include "viewmodes/quality_grid.h"

namespace {

TEST(ViewmodesGrid, CopiesFormATwoByTwoGridInDrawingOrder) {
  // Each row gives the image size, the expected copy size and the second column and row. For 7
  // pixels the scaled size is about 0.91, so the copy is cut to 0 while the second column, 10.91,
  // is cut to 10.
  const struct {
    UINT w, h;
    INT tw, th, x2, y2;
  } cases[] = {
      {1000, 800, 129, 103, 139, 113},  // 1000 x s falls just below 130
      {100, 100, 12, 12, 22, 22},
      {7, 7, 0, 0, 10, 10},
      {0, 0, 0, 0, 10, 10},
  };
  for (const auto& c : cases) {
    const auto grid = viewmodes::quality_grid(c.w, c.h);
    const Gdiplus::InterpolationMode modes[] = {
        Gdiplus::InterpolationModeLowQuality, Gdiplus::InterpolationModeNearestNeighbor,
        Gdiplus::InterpolationModeHighQualityBilinear, Gdiplus::InterpolationModeHighQualityBicubic};
    // Drawing order fills the top row first: x alternates with each copy, y changes after two.
    const INT xs[] = {5, c.x2, 5, c.x2};
    const INT ys[] = {5, 5, c.y2, c.y2};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(grid[i].mode, modes[i]) << c.w << " copy " << i;
      EXPECT_EQ(grid[i].x, xs[i]) << c.w << " copy " << i;
      EXPECT_EQ(grid[i].y, ys[i]) << c.w << " copy " << i;
      EXPECT_EQ(grid[i].width, c.tw) << c.w << " copy " << i;
      EXPECT_EQ(grid[i].height, c.th) << c.w << " copy " << i;
    }
  }
}

}  // namespace
