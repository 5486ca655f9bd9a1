// Brightness, level counts, bar lengths and the grey conversion on buffers
// laid out as a locked 24-bit or 32-bit image.
#include <gtest/gtest.h>

#include <vector>

#include "histogram/levels.h"

namespace {

using histogram::bar_length;
using histogram::brightness;

struct BrightnessCase {
  uint8_t r, g, b;
  int plain, weighted;
};

TEST(HistogramLevels, BrightnessByBothRules) {
  const BrightnessCase cases[] = {
      {255, 0, 0, 85, 76},   {0, 255, 0, 85, 150},  {0, 0, 255, 85, 28},     {255, 255, 255, 255, 255},
      {0, 0, 0, 0, 0},       {77, 77, 77, 77, 77},  {200, 100, 50, 116, 124}, {1, 1, 0, 0, 0},
      {254, 255, 255, 254, 254},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(brightness(c.b, c.g, c.r, false), c.plain) << int(c.r) << "," << int(c.g) << "," << int(c.b);
    EXPECT_EQ(brightness(c.b, c.g, c.r, true), c.weighted) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

TEST(HistogramLevels, BarLengthsTruncateAgainstTheLargestBin) {
  const struct {
    int32_t count, largest;
    int length;
  } cases[] = {
      {1000, 1000, 100}, {999, 1000, 99}, {9, 1000, 0}, {10, 1000, 1}, {50, 950, 5}, {0, 7, 0}, {0, 0, 0},
      // The product overflows 32 bits for a large image.
      {2000000000, 2000000000, 100}, {1999999999, 2000000000, 99}, {1000000000, 2000000000, 50},
  };
  for (const auto& c : cases) EXPECT_EQ(bar_length(c.count, c.largest), c.length) << c.count << "/" << c.largest;
}

// A 101 x 3 image, locked 24-bit (rows 304 bytes apart: one padding byte a
// row) or 32-bit (rows 404 bytes apart, no padding), whose padding and fourth
// bytes hold a sentinel.
struct PaddedImage {
  static constexpr UINT kWidth = 101, kHeight = 3;
  explicit PaddedImage(Gdiplus::PixelFormat format = PixelFormat24bppRGB)
      : bytes_pp(format == PixelFormat24bppRGB ? 3 : 4),
        stride(bytes_pp == 3 ? 304 : 404),
        bytes(size_t(stride) * kHeight, 0xEE),
        data{kWidth, kHeight, stride, format, bytes.data(), 0} {}
  int bytes_pp;
  INT stride;
  std::vector<uint8_t> bytes;
  Gdiplus::BitmapData data;
  uint8_t* pixel(UINT x, UINT y) { return &bytes[y * stride + bytes_pp * x]; }
  void set(UINT x, UINT y, uint8_t r, uint8_t g, uint8_t b) {
    pixel(x, y)[0] = b;
    pixel(x, y)[1] = g;
    pixel(x, y)[2] = r;
  }
  // Whether every byte that is no pixel's colour still holds the sentinel.
  bool sentinels_kept() const {
    for (size_t i = 0; i < bytes.size(); ++i) {
      const size_t in_row = i % size_t(stride);
      const bool colour = in_row < size_t(bytes_pp) * kWidth && in_row % size_t(bytes_pp) < 3;
      if (!colour && bytes[i] != 0xEE) return false;
    }
    return true;
  }
};

constexpr Gdiplus::PixelFormat kLockFormats[] = {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppARGB};

TEST(HistogramLevels, CountsEveryPixelOnceAndNoPaddingByte) {
  for (Gdiplus::PixelFormat format : kLockFormats) {
    SCOPED_TRACE(format);
    PaddedImage image(format);
    for (UINT y = 0; y < image.kHeight; ++y)
      for (UINT x = 0; x < image.kWidth; ++x) image.set(x, y, 10, 20, 30);
    // The last pixel of the bottom row differs.
    image.set(100, 2, 255, 0, 0);

    const histogram::Histograms plain = histogram::count_levels(image.data, false);
    EXPECT_EQ(plain.red[10], 302);
    EXPECT_EQ(plain.red[255], 1);
    EXPECT_EQ(plain.green[20], 302);
    EXPECT_EQ(plain.green[0], 1);
    EXPECT_EQ(plain.blue[30], 302);
    EXPECT_EQ(plain.blue[0], 1);
    EXPECT_EQ(plain.brightness[20], 302);
    EXPECT_EQ(plain.brightness[85], 1);
    for (const auto* counts : {&plain.brightness, &plain.red, &plain.green, &plain.blue}) {
      int total = 0;
      for (int32_t c : *counts) total += c;
      EXPECT_EQ(total, 303);
      // The sentinel 0xEE was never counted.
      EXPECT_EQ((*counts)[0xEE], 0);
    }
    EXPECT_EQ(histogram::largest_count(plain.red), 302);

    const histogram::Histograms weighted = histogram::count_levels(image.data, true);
    EXPECT_EQ(weighted.brightness[(30 * 10 + 59 * 20 + 11 * 30) / 100], 302);
    EXPECT_EQ(weighted.brightness[76], 1);
    EXPECT_EQ(weighted.red, plain.red);
  }
}

// Big enough to be split over the workers, and of a height no band count
// divides evenly: every row is counted once, whichever band it falls in.
TEST(HistogramLevels, BigImageCountsEachRowOnce) {
  constexpr UINT kWidth = 1024, kHeight = 301;
  constexpr INT kStride = kWidth * 4;
  std::vector<uint8_t> bytes(size_t(kStride) * kHeight);
  histogram::LevelCounts plain{};
  for (UINT y = 0; y < kHeight; ++y)
    for (UINT x = 0; x < kWidth; ++x) {
      uint8_t* p = &bytes[y * kStride + 4 * x];
      p[0] = uint8_t(x + y), p[1] = uint8_t(y), p[2] = uint8_t(x), p[3] = 0x7F;
      ++plain[brightness(p[0], p[1], p[2], false)];
    }
  Gdiplus::BitmapData data{kWidth, kHeight, kStride, PixelFormat32bppARGB, bytes.data(), 0};
  const histogram::Histograms h = histogram::count_levels(data, false);
  EXPECT_EQ(h.brightness, plain);
  for (int v = 0; v < 256; ++v) {
    // Each level four times a row; rows 0..300 meet levels 0..44 twice.
    ASSERT_EQ(h.red[v], 4 * int(kHeight)) << v;
    ASSERT_EQ(h.blue[v], 4 * int(kHeight)) << v;
    ASSERT_EQ(h.green[v], (v <= 44 ? 2 : 1) * int(kWidth)) << v;
  }
}

TEST(HistogramLevels, GreyConversionRewritesEveryPixelAndKeepsThePadding) {
  for (Gdiplus::PixelFormat format : kLockFormats)
    for (bool weighted : {false, true}) {
      SCOPED_TRACE(::testing::Message() << format << (weighted ? " weighted" : " plain"));
      PaddedImage image(format);
      for (UINT y = 0; y < image.kHeight; ++y)
        for (UINT x = 0; x < image.kWidth; ++x) image.set(x, y, 255, 0, 0);
      image.set(0, 0, 0, 255, 0);
      image.set(100, 2, 0, 0, 255);
      histogram::convert_to_grey(image.data, weighted);
      const uint8_t red = weighted ? 76 : 85, green = weighted ? 150 : 85, blue = weighted ? 28 : 85;
      for (UINT y = 0; y < image.kHeight; ++y)
        for (UINT x = 0; x < image.kWidth; ++x) {
          const uint8_t want = (x == 0 && y == 0) ? green : (x == 100 && y == 2) ? blue : red;
          const uint8_t* p = image.pixel(x, y);
          ASSERT_EQ(p[0], want) << x << "," << y;
          ASSERT_EQ(p[1], want) << x << "," << y;
          ASSERT_EQ(p[2], want) << x << "," << y;
        }
      EXPECT_TRUE(image.sentinels_kept()) << "padding or fourth bytes written";
      // Already grey: a second conversion by either rule changes nothing.
      const std::vector<uint8_t> once = image.bytes;
      histogram::convert_to_grey(image.data, !weighted);
      EXPECT_EQ(image.bytes, once);
    }
}

// Split over the workers like a photograph: every row of every band turns grey.
TEST(HistogramLevels, BigImageTurnsGreyInEveryRow) {
  constexpr UINT kWidth = 1024, kHeight = 301;
  constexpr INT kStride = kWidth * 4;
  std::vector<uint8_t> bytes(size_t(kStride) * kHeight);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = (i % 4 == 2) ? 255 : (i % 4 == 3) ? 0x7F : 0;
  Gdiplus::BitmapData data{kWidth, kHeight, kStride, PixelFormat32bppRGB, bytes.data(), 0};
  histogram::convert_to_grey(data, true);
  int wrong = 0;
  for (size_t i = 0; i < bytes.size(); ++i) wrong += bytes[i] != ((i % 4 == 3) ? 0x7F : 76);
  EXPECT_EQ(wrong, 0);
}

}  // namespace
