// The alpha rules alone, on cases worked out by hand.
#include <gtest/gtest.h>

#include <vector>

#include "pruhlednost/alpha.h"

namespace {

// The quotients are truncated, not rounded: column 2 of 256 gives 510 / 256 = 1, and the last
// column of 1000 gives 254745 / 1000 = 254.
TEST(PruhlednostAlpha, RampRisesFromClearToJustShortOfOpaque) {
  const struct {
    UINT x, width;
    BYTE alpha;
  } cases[] = {{0, 256, 0}, {1, 256, 0}, {2, 256, 1}, {255, 256, 254}, {999, 1000, 254}, {0, 1, 0}, {2, 3, 170}};
  for (const auto& c : cases) EXPECT_EQ(pruhlednost::ramp_alpha(c.x, c.width), c.alpha) << c.x << " of " << c.width;
}

// In 200 x 100 the centre is (100, 50) and the radius 50, so (125, 50) is at distance 25 and gets
// 255 - 127 = 128. The 1 x 7 image has radius 0: only row 3 stays opaque.
TEST(PruhlednostAlpha, RadialFadesToClearAtHalfTheShorterSide) {
  const struct {
    UINT x, y, width, height;
    BYTE alpha;
  } cases[] = {
      {100, 50, 200, 100, 255}, {125, 50, 200, 100, 128}, {150, 50, 200, 100, 0}, {0, 0, 200, 100, 0},
      {100, 0, 200, 100, 0},    {199, 50, 200, 100, 0},   {50, 50, 101, 101, 255}, {50, 0, 101, 101, 0},
      {50, 100, 101, 101, 0},   {0, 50, 101, 101, 0},     {100, 50, 101, 101, 0},  {0, 0, 101, 101, 0},
      {100, 100, 101, 101, 0},  {60, 50, 101, 101, 204},  {57, 54, 101, 101, 215},  // d = sqrt(65) -> 8
      {0, 0, 1, 1, 255},        {0, 3, 1, 7, 255},        {0, 4, 1, 7, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(pruhlednost::radial_alpha(c.x, c.y, c.width, c.height), c.alpha)
        << "(" << c.x << ", " << c.y << ") of " << c.width << " x " << c.height;
}

// A locked 32-bit image of distinct colour bytes.
struct Locked {
  std::vector<BYTE> bytes;
  // Scan0 points into this object's own bytes, so a copied Locked would still write to the
  // original's buffer.
  Gdiplus::BitmapData data{};
  Locked(UINT w, UINT h) : bytes(static_cast<size_t>(w) * h * 4) {
    // Steps of 7 modulo 256 do not repeat within 256 bytes, so the 180 bytes of the 9 x 5 image
    // all differ and a misplaced write shows up.
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<BYTE>(i * 7 + 3);
    data.Width = w;
    data.Height = h;
    data.Stride = static_cast<INT>(w * 4);
    data.PixelFormat = PixelFormat32bppARGB;
    data.Scan0 = bytes.data();
  }
  BYTE alpha(UINT x, UINT y) const { return bytes[(y * data.Width + x) * 4 + 3]; }
  // Colour bytes that differ from the original pattern.
  int colour_changed() const {
    int n = 0;
    for (size_t i = 0; i < bytes.size(); ++i) n += i % 4 != 3 && bytes[i] != static_cast<BYTE>(i * 7 + 3);
    return n;
  }
};

TEST(PruhlednostAlpha, EachRuleReplacesEveryAlphaAndKeepsTheColours) {
  Locked img(9, 5);
  pruhlednost::apply_radial(img.data);
  // The centre of 9 x 5 is (4, 2) with radius 2; the corner lies at distance 4, past the fade.
  EXPECT_EQ(img.alpha(4, 2), 255);
  EXPECT_EQ(img.alpha(0, 0), 0);
  // The ramp alone decides afterwards, in every row.
  pruhlednost::apply_ramp(img.data);
  for (UINT y = 0; y < 5; ++y)
    for (UINT x = 0; x < 9; ++x) EXPECT_EQ(img.alpha(x, y), x * 255 / 9) << x << ", " << y;
  pruhlednost::make_opaque(img.data);
  for (UINT y = 0; y < 5; ++y)
    for (UINT x = 0; x < 9; ++x) EXPECT_EQ(img.alpha(x, y), 255) << x << ", " << y;
  EXPECT_EQ(img.colour_changed(), 0);
}

}  // namespace
