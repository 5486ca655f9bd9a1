// Row conversions of the pixel locks against the rule for one pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "gdiplus/pixel_convert.h"

namespace {

namespace px = platform::pixels;

// Every colour at every alpha, premultiplied and back, as the division rules say.
TEST(PixelConvert, PremultiplyingAndBackFollowTheDivisionRuleForEveryValue) {
  std::vector<uint8_t> in(256 * 256 * 4), out(in.size());
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned x = 0; x < 256; ++x) {
      uint8_t* p = &in[(a * 256 + x) * 4];
      p[0] = uint8_t(x), p[1] = uint8_t(255 - x), p[2] = uint8_t(x ^ 0x5A), p[3] = uint8_t(a);
    }
  px::premultiply(in.data(), out.data(), 256 * 256);
  for (unsigned i = 0; i < 256 * 256; ++i) {
    const uint8_t* s = &in[i * 4];
    const uint8_t* p = &out[i * 4];
    for (int c = 0; c < 3; ++c) ASSERT_EQ(p[c], (s[c] * s[3] + 127) / 255) << i << " " << c;
    ASSERT_EQ(p[3], s[3]);
  }
  // Back: any premultiplied value, also one above its alpha (clamped).
  for (unsigned a = 0; a < 256; ++a)
    for (unsigned c = 0; c < 256; ++c) {
      const uint8_t p[4] = {uint8_t(c), uint8_t(c), uint8_t(c), uint8_t(a)};
      uint8_t o[4];
      px::unpremultiply_pixel(p, o);
      const unsigned want = a ? std::min(255u, (c * 255 + a / 2) / a) : 0;
      ASSERT_EQ(o[0], want) << c << " at alpha " << a;
      ASSERT_EQ(o[3], a);
    }
}

// Taking a row back: only the pixels that differ from what was handed out
// change, at the edges of the vector blocks and in the tail; the others keep
// their alpha (which 24 bits cannot carry) and their exact colour (which
// premultiplying rounds).
TEST(PixelConvert, TakingARowBackChangesOnlyThePixelsThatDiffer) {
  const size_t n = 37;
  std::vector<uint8_t> original(n * 4);
  for (size_t i = 0; i < original.size(); ++i) original[i] = uint8_t(i * 37 + 11);
  for (size_t i = 0; i < n; ++i) original[i * 4 + 3] = uint8_t(40 + i * 5);
  for (bool premultiplied : {false, true}) {
    SCOPED_TRACE(premultiplied ? "premultiplied" : "24-bit");
    const size_t size = premultiplied ? 4 : 3;
    std::vector<uint8_t> out(n * size), bgra = original;
    if (premultiplied)
      px::premultiply(bgra.data(), out.data(), n);
    else
      px::to_bgr(bgra.data(), out.data(), n);
    EXPECT_FALSE(premultiplied ? px::take_premultiplied(out.data(), bgra.data(), n)
                               : px::take_bgr(out.data(), bgra.data(), n));
    EXPECT_EQ(bgra, original);

    std::vector<uint8_t> want = original;
    for (size_t at : {size_t(0), size_t(15), size_t(16), size_t(31), n - 1}) {
      uint8_t* o = &out[at * size];
      o[0] = 1, o[1] = 2, o[2] = 3;
      uint8_t* w = &want[at * 4];
      if (premultiplied) {
        o[3] = 10;
        px::unpremultiply_pixel(o, w);
      } else {
        w[0] = 1, w[1] = 2, w[2] = 3, w[3] = 255;
      }
    }
    EXPECT_TRUE(premultiplied ? px::take_premultiplied(out.data(), bgra.data(), n)
                              : px::take_bgr(out.data(), bgra.data(), n));
    EXPECT_EQ(bgra, want);
  }
}

// Alpha set only where it was not 255; colours stay.
TEST(PixelConvert, MakingOpaqueSetsEveryAlphaAndKeepsTheColours) {
  const size_t n = 64 * 2 + 5;
  std::vector<uint8_t> p(n * 4, 255), want(n * 4, 255);
  for (size_t i = 0; i < n; ++i) p[i * 4] = want[i * 4] = uint8_t(i);
  for (size_t at : {size_t(0), size_t(63), size_t(64), n - 1}) p[at * 4 + 3] = uint8_t(at);
  px::make_opaque(p.data(), n);
  EXPECT_EQ(p, want);
}

}  // namespace
