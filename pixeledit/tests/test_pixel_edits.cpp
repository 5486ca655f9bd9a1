// The three edits on buffers laid out as a locked 24-bit image, with a
// sentinel in every padding byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "pixeledit/pixel_edits.h"

namespace {

// Rows padded to a multiple of 4 bytes (plus 4 more when `extra`), every
// padding byte 0xEE; pixel (x, y) starts from `fill`.
struct Image {
  UINT width, height;
  INT stride;
  std::vector<uint8_t> bytes;
  Gdiplus::BitmapData data{};

  template <typename Fill>
  Image(UINT w, UINT h, Fill fill)
      : width(w), height(h), stride(static_cast<INT>((3 * w + 3) / 4 * 4 + 4)), bytes(stride * h, 0xEE) {
    data = {w, h, stride, PixelFormat24bppRGB, bytes.data(), 0};
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x) {
        const uint32_t c = fill(x, y);
        uint8_t* p = at(x, y);
        p[0] = c & 0xFF;
        p[1] = (c >> 8) & 0xFF;
        p[2] = (c >> 16) & 0xFF;
      }
  }
  uint8_t* at(UINT x, UINT y) { return &bytes[y * stride + 3 * x]; }
  uint32_t rgb(UINT x, UINT y) {
    const uint8_t* p = at(x, y);
    return uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  }
  int padding_changed() const {
    int changed = 0;
    for (UINT y = 0; y < height; ++y)
      for (INT i = static_cast<INT>(3 * width); i < stride; ++i) changed += bytes[y * stride + i] != 0xEE;
    return changed;
  }
};

uint32_t pattern(UINT x, UINT y) { return ((x * 7 + y) & 0xFF) << 16 | ((x ^ y) & 0xFF) << 8 | ((x * y) & 0xFF); }

TEST(PixelEdits, NegativeInvertsEveryChannelAndTwiceRestores) {
  Image image(101, 5, pattern);
  const std::vector<uint8_t> before = image.bytes;
  pixeledit::negative(image.data);
  for (UINT y = 0; y < 5; ++y)
    for (UINT x = 0; x < 101; ++x) ASSERT_EQ(image.rgb(x, y), 0xFFFFFF - pattern(x, y)) << x << "," << y;
  EXPECT_EQ(image.padding_changed(), 0);
  pixeledit::negative(image.data);
  EXPECT_EQ(image.bytes, before);
}

TEST(PixelEdits, GreyStoresTheWeightedBrightness) {
  const struct {
    uint32_t rgb, grey;
  } cases[] = {{0xFF0000, 76}, {0x00FF00, 150}, {0x0000FF, 28}, {0xFFFFFF, 255}, {0x000000, 0},
               {0x808080, 128}, {0xC86432, 124}, {0x010100, 0}};
  for (const auto& c : cases) {
    // The case's pixel is the last of the bottom row of a 101-wide image.
    Image image(101, 3, [&](UINT x, UINT y) { return x == 100 && y == 2 ? c.rgb : 0x102030u; });
    pixeledit::grey(image.data);
    EXPECT_EQ(image.rgb(100, 2), c.grey * 0x010101u) << std::hex << c.rgb;
    EXPECT_EQ(image.rgb(0, 0), ((30 * 0x10 + 59 * 0x20 + 11 * 0x30) / 100) * 0x010101u);
    EXPECT_EQ(image.padding_changed(), 0);
    const std::vector<uint8_t> once = image.bytes;
    pixeledit::grey(image.data);
    EXPECT_EQ(image.bytes, once) << "a second grey edit changed something";
  }
}

// Each block of the mosaic against the truncated mean of the original pixels
// it covers; every pixel outside the blocks unchanged.
void expect_mosaic(UINT w, UINT h, UINT edited_w, UINT edited_h) {
  SCOPED_TRACE(testing::Message() << w << " x " << h);
  Image image(w, h, pattern);
  pixeledit::blocks(image.data);
  int wrong = 0;
  for (UINT y = 0; y < h; ++y)
    for (UINT x = 0; x < w; ++x) {
      uint32_t want = pattern(x, y);
      if (x < edited_w && y < edited_h) {
        const UINT x0 = x / 32 * 32, y0 = y / 32 * 32;
        uint32_t sum[3] = {}, n = 0;
        for (UINT by = y0; by < std::min(y0 + 32, h); ++by)
          for (UINT bx = x0; bx < std::min(x0 + 32, w); ++bx, ++n)
            for (int c = 0; c < 3; ++c) sum[c] += (pattern(bx, by) >> (8 * c)) & 0xFF;
        want = (sum[2] / n) << 16 | (sum[1] / n) << 8 | (sum[0] / n);
      }
      wrong += image.rgb(x, y) != want;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(image.padding_changed(), 0);
  const std::vector<uint8_t> once = image.bytes;
  pixeledit::blocks(image.data);
  EXPECT_EQ(image.bytes, once) << "a second blocks edit changed something";
}

TEST(PixelEdits, BlocksCoverTheUpperLeftQuarterInWholeBlocks) {
  expect_mosaic(1000, 750, 512, 384);
  expect_mosaic(100, 80, 64, 64);
  expect_mosaic(101, 66, 64, 64);
  expect_mosaic(101, 65, 64, 32);
  expect_mosaic(64, 64, 32, 32);
  expect_mosaic(66, 62, 64, 32);
  // Narrower or lower than a block: the block is clipped to the image.
  expect_mosaic(10, 40, 10, 32);
  expect_mosaic(2, 2, 2, 2);
}

TEST(PixelEdits, BlocksLeaveAnImageOnePixelWideOrHighAlone) {
  for (auto [w, h] : {std::pair{1u, 100u}, {100u, 1u}, {1u, 1u}}) {
    Image image(w, h, pattern);
    const std::vector<uint8_t> before = image.bytes;
    pixeledit::blocks(image.data);
    EXPECT_EQ(image.bytes, before) << w << " x " << h;
  }
}

}  // namespace
