// Where the list and the picture lie in the viewer's client area.
#include <gtest/gtest.h>

#include "metaview/layout.h"

namespace {

using frame::FitRect;

TEST(MetaviewLayout, PictureIsFittedIntoTheAreaAboveTheListAndTheGap) {
  struct Case {
    int client_w, client_h;
    UINT w, h;
    FitRect want;
  } cases[] = {
      // 484 x 542 leaves a picture area of 484 x 260.
      {484, 542, 320, 240, {82, 10, 320, 240}},    // fits: natural size, centred
      {484, 542, 2048, 1536, {69, 0, 346, 260}},   // the height limits
      {484, 542, 1000, 200, {0, 82, 484, 96}},     // the width limits
      {484, 542, 968, 520, {0, 0, 484, 260}},      // equal quotients fill the area
      {484, 542, 484, 260, {0, 0, 484, 260}},      // exactly the area
      {485, 543, 320, 240, {82, 10, 320, 240}},    // odd leftovers go right and bottom
      {484, 283, 320, 240, {241, 0, 1, 1}},        // one row of picture area
  };
  for (const Case& c : cases) {
    auto got = metaview::picture_rect(c.client_w, c.client_h, c.w, c.h);
    ASSERT_TRUE(got.has_value()) << c.w << "x" << c.h << " in " << c.client_w << "x" << c.client_h;
    EXPECT_EQ(*got, c.want) << c.w << "x" << c.h << " in " << c.client_w << "x" << c.client_h << ": " << got->x
                            << "," << got->y << " " << got->width << "x" << got->height;
  }
}

TEST(MetaviewLayout, ClientOf282PixelsOrLowerHasNoPictureArea) {
  for (int h : {282, 281, 280, 100, 0})
    EXPECT_FALSE(metaview::picture_rect(484, h, 320, 240).has_value()) << h;
  EXPECT_FALSE(metaview::picture_rect(0, 542, 320, 240).has_value());
}

TEST(MetaviewLayout, ListKeepsItsHeightAlongTheBottomEdge) {
  struct Case {
    int w, h;
    RECT want;
  } cases[] = {
      {484, 542, {0, 262, 484, 542}},
      {600, 280, {0, 0, 600, 280}},
      {300, 100, {0, -180, 300, 100}},  // its top above the client area
  };
  for (const Case& c : cases) {
    RECT r = metaview::list_rect(c.w, c.h);
    EXPECT_EQ(r.left, c.want.left);
    EXPECT_EQ(r.top, c.want.top) << c.h;
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

}  // namespace
