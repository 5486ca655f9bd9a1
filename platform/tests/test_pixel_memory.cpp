// Pixel memory: big buffers handed out again after a free, and the scan for
// translucent pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "codecs/codec.h"

namespace {

using platform::codecs::all_opaque;

// One translucent pixel anywhere, around the scan's blocks and its tail, is found.
TEST(PixelMemory, OneTranslucentPixelIsFoundWhereverItIs) {
  const size_t n = 256 * 3 + 7;
  std::vector<uint8_t> px(n * 4, 255);
  EXPECT_TRUE(all_opaque(px.data(), n));
  for (size_t at : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(511), size_t(767), size_t(768), n - 1}) {
    SCOPED_TRACE(at);
    px[at * 4 + 3] = 254;
    EXPECT_FALSE(all_opaque(px.data(), n));
    px[at * 4 + 3] = 255;
    // Colour bytes are not alpha.
    px[at * 4 + 1] = 0;
    EXPECT_TRUE(all_opaque(px.data(), n));
    px[at * 4 + 1] = 255;
  }
  EXPECT_TRUE(all_opaque(px.data(), 0));

  // A picture big enough to be read in parts: one pixel at either end of each.
  const size_t big = (size_t(9) << 20) + 3;
  std::vector<uint8_t> many(big * 4, 255);
  EXPECT_TRUE(all_opaque(many.data(), big));
  for (size_t part = 1; part <= 4; ++part)
    for (size_t at : {big * part / 4 - 1, std::min(big * part / 4, big - 1), big * (part - 1) / 4}) {
      SCOPED_TRACE(at);
      many[at * 4 + 3] = 0;
      EXPECT_FALSE(all_opaque(many.data(), big));
      many[at * 4 + 3] = 255;
    }
}

// A big buffer freed is handed out again for one of about its size; pixels
// asked for cleared are cleared all the same.
TEST(PixelMemory, AReusedBufferIsClearedWhenAskedFor) {
  const int w = 1500, h = 1000;  // 6 MB: mapped
  auto first = platform::codecs::allocate_pixels(w, h, false);
  ASSERT_TRUE(first);
  std::memset(first.get(), 0xAB, size_t(w) * h * 4);
  const uint8_t* where = first.get();
  first.reset();
  bool fresh = true;
  auto again = platform::codecs::allocate_bytes(size_t(w) * h * 4, &fresh);
  ASSERT_TRUE(again);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(again.get(), where);
  again.reset();
  auto cleared = platform::codecs::allocate_pixels(w, h, true);
  ASSERT_TRUE(cleared);
  const uint8_t* p = cleared.get();
  size_t nonzero = 0;
  for (size_t i = 0; i < size_t(w) * h * 4; ++i) nonzero += p[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  cleared.reset();
  platform::codecs::release_spare_pixels();
  // A picture and its reduced copy freed together are both kept for the next.
  auto picture = platform::codecs::allocate_bytes(size_t(16) << 20);
  auto reduced = platform::codecs::allocate_bytes(size_t(4) << 20);
  const uint8_t* picture_at = picture.get();
  const uint8_t* reduced_at = reduced.get();
  picture.reset();
  reduced.reset();
  auto next_reduced = platform::codecs::allocate_bytes(size_t(4) << 20, &fresh);
  EXPECT_FALSE(fresh);
  auto next_picture = platform::codecs::allocate_bytes(size_t(16) << 20, &fresh);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(next_picture.get(), picture_at);
  EXPECT_EQ(next_reduced.get(), reduced_at);
  next_picture.reset();
  next_reduced.reset();
  platform::codecs::release_spare_pixels();
  // Far smaller requests do not take a big buffer.
  auto big = platform::codecs::allocate_bytes(size_t(32) << 20);
  where = big.get();
  big.reset();
  auto small = platform::codecs::allocate_bytes(size_t(6) << 20, &fresh);
  EXPECT_TRUE(fresh);
  EXPECT_NE(small.get(), where);
  small.reset();
  platform::codecs::release_spare_pixels();
}

}  // namespace
