// Strong downscales read a bitmap's reduced copies: the same picture as
// shrinking the full pixels, and never a stale one.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

#include "gdiplus/bitmap.h"
#include "gdiplus/draw_surface.h"
#include "gdiplus/halve.h"
#include "pixel_difference.h"
#include "test_drawing_support.h"

namespace drawing_test {
namespace {

// Detail down to single pixels, with alpha: noise, hard stripes, steps.
ARGB detailed(int x, int y, std::mt19937& rng) {
  int noise = int(rng() % 64);
  int r = (x * 255 / 600 + noise) & 0xFF, g = ((y * 3) & 0xFF) ^ (x % 7 == 0 ? 0xFF : 0), b = (x * y) & 0xFF;
  int a = (x / 50) % 2 ? 255 : 96 + (y % 100);
  return Color::MakeARGB(BYTE(a), BYTE(r), BYTE(g), BYTE(b));
}

// What a photograph is like: smooth shapes, soft edges, a little grain.
ARGB photo_like(int x, int y, std::mt19937& rng) {
  int grain = int(rng() % 9) - 4;
  double wave = std::sin(x / 9.0) * std::cos(y / 7.0);
  int r = std::clamp(x * 255 / 600 + grain, 0, 255), g = std::clamp(int(128 + 100 * wave) + grain, 0, 255);
  int b = std::clamp((x + y) / 4 + grain, 0, 255);
  int a = std::clamp(255 - std::max(0, 120 - x) * 2, 0, 255);  // a soft transparent left edge
  return Color::MakeARGB(BYTE(a), BYTE(r), BYTE(g), BYTE(b));
}

class Reduced : public DrawingTest {
 protected:
  void TearDown() override {
    if (source_) GdipDisposeImage(img());
    DrawingTest::TearDown();
  }
  // A source bitmap owning its pixels (as decoded images do).
  template <class F>
  void make_source(int w, int h, F color) {
    ASSERT_EQ(GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &source_), Ok);
    fill_source(color);
  }
  template <class F>
  void fill_source(F color) {
    UINT w = 0, h = 0;
    GdipGetImageWidth(img(), &w);
    GdipGetImageHeight(img(), &h);
    BitmapData d{};
    Rect r(0, 0, INT(w), INT(h));
    ASSERT_EQ(GdipBitmapLockBits(source_, &r, ImageLockModeWrite, PixelFormat32bppARGB, &d), Ok);
    for (UINT y = 0; y < h; ++y)
      for (UINT x = 0; x < w; ++x)
        reinterpret_cast<ARGB*>(static_cast<uint8_t*>(d.Scan0) + y * d.Stride)[x] = color(int(x), int(y));
    ASSERT_EQ(GdipBitmapUnlockBits(source_, &d), Ok);
  }
  GpImage* img() const { return reinterpret_cast<GpImage*>(source_); }
  // Lets go of the canvas and the source, for the next case of a table.
  void drop_images() {
    drop_canvas();
    GdipDisposeImage(img());
    source_ = nullptr;
  }
  GpBitmap* source_ = nullptr;
};

TEST(Halve, AveragesBlocksAndCountsTheOddEdgeTwice) {
  // 3 x 3 pixels, every channel of a pixel holding the same value.
  const uint8_t v[9] = {0, 100, 200, 40, 60, 80, 255, 255, 1};
  uint8_t src[9 * 4], out[4 * 4] = {};
  for (int i = 0; i < 9; ++i) std::memset(src + 4 * i, v[i], 4);
  platform::halve_pixels(src, 3, 3, 12, out, 8);
  EXPECT_EQ(out[0], (0 + 100 + 40 + 60 + 2) / 4);
  EXPECT_EQ(out[4], (200 + 200 + 80 + 80 + 2) / 4);  // the right column twice
  EXPECT_EQ(out[8], (255 + 255 + 255 + 255 + 2) / 4);  // the bottom row twice
  EXPECT_EQ(out[12], 1);                               // the corner four times
  EXPECT_EQ(platform::halved_size(3), 2);
  EXPECT_EQ(platform::halved_size(1), 1);
}

// Any level in one pass: each pixel the rounded mean of the source pixels its
// block holds, also for blocks the edges cut and for a picture big enough to
// be split among threads.
TEST(Halve, EachLevelIsTheMeanOfItsBlockInOnePass) {
  struct Case {
    int width, height, level;
  } cases[] = {{13, 7, 2}, {5, 9, 3}, {40, 3, 4}, {2051, 1030, 3}, {1030, 2051, 1}};
  std::mt19937 rng(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " level " << c.level);
    std::vector<uint8_t> src(size_t(c.width) * c.height * 4);
    for (uint8_t& v : src) v = uint8_t(rng());
    const int block = 1 << c.level, rw = platform::reduced_size(c.width, c.level),
              rh = platform::reduced_size(c.height, c.level);
    ASSERT_EQ(rw, (c.width + block - 1) / block);
    std::vector<uint8_t> out(size_t(rw) * rh * 4);
    ASSERT_TRUE(platform::reduce_pixels(src.data(), c.width, c.height, c.width * 4, c.level, out.data(), rw * 4));
    int wrong = 0;
    for (int y = 0; y < rh; ++y)
      for (int x = 0; x < rw; ++x)
        for (int ch = 0; ch < 4; ++ch) {
          unsigned sum = 0, n = 0;
          for (int sy = y * block; sy < std::min(c.height, (y + 1) * block); ++sy)
            for (int sx = x * block; sx < std::min(c.width, (x + 1) * block); ++sx, ++n)
              sum += src[(size_t(sy) * c.width + sx) * 4 + ch];
          wrong += out[(size_t(y) * rw + x) * 4 + ch] != (sum + n / 2) / n;
        }
    EXPECT_EQ(wrong, 0);
  }
}

TEST(Halve, ReductionLevelKeepsAtLeastTheDestinationSize) {
  struct Case {
    double sw, sh, dw, dh;
    int level;
  } cases[] = {
      {6000, 4000, 1620, 1080, 1},  // the photo viewer's paint
      {6000, 4000, 3000, 2000, 1},  // an exact halving
      {6000, 4000, 3001, 2000, 0},
      {6000, 4000, 750, 500, 3},
      {6000, 4000, 10, 10, 4},      // no deeper than the levels kept
      {6000, 40, 100, 40, 0},       // one side is not shrunk
      {6000, 4000, 0, 10, 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::reduction_level(c.sw, c.sh, c.dw, c.dh, 4), c.level) << c.dw << "x" << c.dh;
}

// Drawing through the reduced copies against shrinking the full pixels. On
// exact halvings the box averages are the same whatever the detail; on other
// factors a copy's pixel may straddle a footprint's edge, which on a
// photograph's content stays within a few levels.
TEST_F(Reduced, SameImageAsShrinkingTheFullPixels) {
  struct Case {
    ARGB (*content)(int, int, std::mt19937&);
    InterpolationMode mode;
    int dw, dh;
    Rect part;  // of the source
    int tolerance;
  } cases[] = {
      {detailed, InterpolationModeDefault, 150, 100, Rect(0, 0, 600, 400), 2},  // an exact quarter
      {detailed, InterpolationModeDefault, 75, 50, Rect(0, 0, 600, 400), 2},    // an exact eighth
      {detailed, InterpolationModeBicubic, 300, 200, Rect(0, 0, 600, 400), 2},  // an exact half
      {detailed, InterpolationModeDefault, 50, 25, Rect(200, 100, 200, 100), 2},
      {photo_like, InterpolationModeDefault, 161, 107, Rect(0, 0, 600, 400), 6},
      {photo_like, InterpolationModeDefault, 290, 190, Rect(0, 0, 600, 400), 6},
      {photo_like, InterpolationModeBicubic, 97, 61, Rect(0, 0, 600, 400), 6},
      {photo_like, InterpolationModeDefault, 97, 71, Rect(101, 51, 397, 299), 8},  // odd offsets, a quarter copy
      {photo_like, InterpolationModeHighQualityBilinear, 150, 100, Rect(0, 0, 600, 400), 6},
      {photo_like, InterpolationModeHighQualityBicubic, 161, 107, Rect(0, 0, 600, 400), 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", " << c.part.Width << "x" << c.part.Height << " to "
                                    << c.dw << "x" << c.dh);
    std::mt19937 rng(7);
    make_source(600, 400, [&](int x, int y) { return c.content(x, y, rng); });
    make_canvas(c.dw + 4, c.dh + 4, 0xFF808080);
    ASSERT_EQ(GdipSetInterpolationMode(graphics_, c.mode), Ok);
    const Rect& p = c.part;
    auto draw = [&] {
      EXPECT_EQ(GdipGraphicsClear(graphics_, 0xFF808080), Ok);
      EXPECT_EQ(GdipDrawImageRectRectI(graphics_, img(), 2, 2, c.dw, c.dh, p.X, p.Y, p.Width, p.Height, UnitPixel,
                                       nullptr, nullptr, nullptr),
                Ok);
      return pixels();
    };
    // Drawn once: shrunk from the pixels themselves, no copy made.
    std::vector<ARGB> first = draw();
    EXPECT_EQ(source_->reduced, nullptr);
    EXPECT_GT(source_->reduced_wanted, 0);
    // Drawn again: from the reduced copy, which the bitmap now keeps.
    std::vector<ARGB> via_copy = draw();
    EXPECT_NE(source_->reduced, nullptr);
    EXPECT_EQ(source_->reduced_level, source_->reduced_wanted);
    ASSERT_EQ(GdipGraphicsClear(graphics_, 0xFF808080), Ok);
    cairo_surface_t* full = platform::bitmap_source_surface(source_);
    ASSERT_NE(full, nullptr);
    ASSERT_EQ(platform::draw_surface(graphics_, full, 2, 2, c.dw, c.dh, p.X, p.Y, p.Width, p.Height), Ok);
    std::vector<ARGB> direct = pixels();
    EXPECT_EQ(test_pixels::largest_difference(first, direct), 0);
    EXPECT_LE(test_pixels::largest_difference(via_copy, direct), c.tolerance);
    // A third draw uses the same copy.
    cairo_surface_t* kept = source_->reduced;
    EXPECT_EQ(test_pixels::largest_difference(draw(), via_copy), 0);
    EXPECT_EQ(source_->reduced, kept);
    drop_images();
  }
}

// Whatever changes the pixels also changes what a downscale shows.
TEST_F(Reduced, ChangedPixelsAreNeverDrawnFromAStaleCopy) {
  struct Change {
    const char* how;
    std::function<void()> to_blue;
  } changes[] = {
      {"lock for writing", [this] { fill_source([](int, int) { return ARGB(0xFF0000FF); }); }},
      {"set pixels",
       [this] {
         for (int y = 0; y < 64; ++y)
           for (int x = 0; x < 64; ++x) ASSERT_EQ(GdipBitmapSetPixel(source_, x, y, 0xFF0000FF), Ok);
       }},
      {"a Graphics on it",
       [this] {
         GpGraphics* g = nullptr;
         ASSERT_EQ(GdipGetImageGraphicsContext(img(), &g), Ok);
         ASSERT_EQ(GdipGraphicsClear(g, 0xFF0000FF), Ok);
         // Shown while that Graphics is still open, then after it is gone.
         ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr,
                                          nullptr, nullptr),
                   Ok);
         expect_at(3, 3, 0xFF0000FF, 1);
         ASSERT_EQ(GdipDeleteGraphics(g), Ok);
       }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.how);
    make_source(64, 64, [](int, int) { return ARGB(0xFFFF0000); });
    make_canvas(8, 8);
    // Twice, so that the bitmap keeps a reduced copy.
    for (int i = 0; i < 2; ++i)
      ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr, nullptr,
                                       nullptr),
                Ok);
    ASSERT_NE(source_->reduced, nullptr);
    expect_at(3, 3, 0xFFFF0000, 1);
    c.to_blue();
    ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
    expect_at(3, 3, 0xFF0000FF, 1);
    drop_images();
  }
}

// Pixels the caller owns may change unseen: they are shrunk afresh each time.
TEST_F(Reduced, CallersPixelsAreReadAfreshEachDraw) {
  std::vector<ARGB> buffer(64 * 64, 0xFFFF0000);
  ASSERT_EQ(GdipCreateBitmapFromScan0(64, 64, 64 * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(buffer.data()),
                                      &source_),
            Ok);
  make_canvas(8, 8);
  for (ARGB color : {0xFFFF0000u, 0xFF00FF00u}) {
    std::fill(buffer.begin(), buffer.end(), color);
    ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
    expect_at(5, 5, color, 1);
  }
}

// Nearest neighbour samples the full pixels: a fine checkerboard stays black
// and white instead of the grey of its averages.
TEST_F(Reduced, NearestNeighbourKeepsHardPixels) {
  make_source(64, 64, [](int x, int y) { return ((x + y) & 1) ? ARGB(0xFFFFFFFF) : ARGB(0xFF000000); });
  make_canvas(8, 8, 0xFF808080);
  ASSERT_EQ(GdipSetInterpolationMode(graphics_, InterpolationModeNearestNeighbor), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  for (ARGB p : pixels()) {
    Rgb c = rgb_of(p);
    EXPECT_TRUE(c.r == c.g && c.g == c.b && (c.r == 0 || c.r == 255)) << std::hex << p;
  }
  // The default mode averages it to grey (from a reduced copy).
  ASSERT_EQ(GdipSetInterpolationMode(graphics_, InterpolationModeDefault), Ok);
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, img(), 0, 0, 8, 8, 0, 0, 64, 64, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  expect_at(4, 4, 0xFF808080, 2);
}

}  // namespace
}  // namespace drawing_test
