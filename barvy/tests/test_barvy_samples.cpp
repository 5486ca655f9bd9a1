// The colour marking alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "barvy/samples.h"

namespace {

TEST(BarvyMarking, OnlyTheExactColourTurnsPartlyTransparent) {
  // Pixels as B, G, R, A; the colour looked for is 0x00336699 (R 0x99,
  // G 0x66, B 0x33), whatever the pixel's alpha.
  const struct {
    BYTE pixel[4];
    BYTE replaced, kept;  // alpha afterwards with keep false / true
  } cases[] = {
      {{0x33, 0x66, 0x99, 0xFF}, 100, 100}, {{0x33, 0x66, 0x99, 0x00}, 100, 100},
      {{0x33, 0x66, 0x98, 0xFF}, 255, 255}, {{0x34, 0x66, 0x99, 0x64}, 255, 100},
      {{0x33, 0x67, 0x99, 0x00}, 255, 0},   {{0x99, 0x66, 0x33, 0xFF}, 255, 255},
  };
  for (bool keep : {false, true}) {
    // One row, padded past its last pixel: the padding is never touched.
    std::vector<BYTE> row;
    for (const auto& c : cases) row.insert(row.end(), c.pixel, c.pixel + 4);
    row.resize(row.size() + 4, 0xEE);
    Gdiplus::BitmapData data{};
    data.Width = std::size(cases);
    data.Height = 1;
    data.Stride = static_cast<INT>(row.size());
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = row.data();
    barvy::mark_colour(data, 0x00336699, keep);
    for (size_t i = 0; i < std::size(cases); ++i) {
      EXPECT_EQ(row[i * 4 + 3], keep ? cases[i].kept : cases[i].replaced) << i << " keep " << keep;
      for (int b = 0; b < 3; ++b) EXPECT_EQ(row[i * 4 + b], cases[i].pixel[b]) << i;
    }
    for (size_t i = std::size(cases) * 4; i < row.size(); ++i) EXPECT_EQ(row[i], 0xEE);
  }
}

TEST(BarvyMarking, TheCustomColoursStartWithTheStripeColours) {
  // Slot by slot, in 0x00BBGGRR.
  const COLORREF slots[8] = {0x000000 /* black */, 0xFFFFFF /* white */, 0xFF0000 /* blue */,
                              0x00FF00 /* green */, 0x0000FF /* red */,   0xFF00FF /* magenta */,
                              0xFFFF00 /* cyan */,  0x00FFFF /* yellow */};
  for (int k = 0; k < 16; ++k)
    EXPECT_EQ(barvy::kInitialCustomColours[k], k < 8 ? slots[k] : 0xFFFFFFu) << "slot " << k + 1;
  // The eight stripes (ARGB, left to right) are those first eight, each once.
  const Gdiplus::ARGB stripes[8] = {0xFF0000FF, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00,
                                    0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF000000};
  for (int k = 0; k < 8; ++k) {
    EXPECT_EQ(barvy::kStripeColours[k], stripes[k]) << "stripe " << k;
    const COLORREF as_ref = RGB((stripes[k] >> 16) & 0xFF, (stripes[k] >> 8) & 0xFF, stripes[k] & 0xFF);
    EXPECT_EQ(std::count(slots, slots + 8, as_ref), 1) << "stripe " << k;
  }
  EXPECT_EQ(barvy::stripe_width(598), 74);
  EXPECT_EQ(barvy::stripe_width(7), 0);
}

}  // namespace
