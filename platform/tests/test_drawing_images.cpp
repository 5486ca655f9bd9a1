// Drawing images: scaling with each interpolation mode, alpha blending,
// cached bitmaps, drawing into bitmaps and onto device contexts.
#include <cmath>
#include <cstring>
#include <functional>

#include <platform/gdi.h>

#include "gdi/dc_surface.h"
#include "gdiplus/draw_surface.h"
#include "gdiplus/resample.h"
#include "test_drawing_support.h"

namespace drawing_test {
namespace {

// Adds a source bitmap that uses buffer_ as its pixel memory. The buffer has to outlive the
// bitmap, which holds here because TearDown disposes of the bitmap while the fixture's members
// still exist.
class Images : public DrawingTest {
 protected:
  void TearDown() override {
    if (source_) GdipDisposeImage(reinterpret_cast<GpImage*>(source_));
    DrawingTest::TearDown();
  }
  // A w x h source whose pixel colours come from `color(x, y)` (over pixels
  // of the test's own, as a program wraps a locked buffer).
  template <class F>
  void make_source(int w, int h, F color) {
    // The buffer gets its final size before the bitmap is given its address; a later resize could
    // move the pixels away from it. One source per test is assumed, as there is only one source_
    // and one buffer_.
    buffer_.resize(size_t(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) buffer_[size_t(y) * w + x] = color(x, y);
    // The stride is w * 4 bytes because the rows are packed 32-bit pixels without padding.
    ASSERT_EQ(GdipCreateBitmapFromScan0(w, h, w * 4, PixelFormat32bppARGB, reinterpret_cast<BYTE*>(buffer_.data()),
                                        &source_),
              Ok);
  }
  GpImage* source() const { return reinterpret_cast<GpImage*>(source_); }
  GpBitmap* source_ = nullptr;
  std::vector<ARGB> buffer_;
};

// Neighbouring pixels alternate between black and white, so any even-sized block averages to
// 127.5.
ARGB checker(int x, int y) { return ((x + y) & 1) ? 0xFFFFFFFF : 0xFF000000; }

TEST_F(Images, NaturalSizeCopiesPixelsAndSourceRectanglesPickAPart) {
  make_canvas(40, 40);
  // Red encodes the column and green the row, so a misplaced pixel can be told from its colour.
  // The largest values, 7 * 30 = 210 and 5 * 40 = 200, still fit a byte.
  make_source(8, 6, [](int x, int y) { return 0xFF000000 | ARGB(x * 30) << 16 | ARGB(y * 40) << 8; });
  ASSERT_EQ(GdipDrawImageI(graphics_, source(), 3, 4), Ok);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(at(3 + x, 4 + y), 0xFF000000 | ARGB(x * 30) << 16 | ARGB(y * 40) << 8);
  expect_at(2, 4, 0xFFFFFFFF);
  // The image covers columns 3 to 10, so 11 is the first one to its right.
  expect_at(11, 4, 0xFFFFFFFF);
  // Columns 2..4, rows 1..2 of the source at (20, 20).
  ASSERT_EQ(GdipDrawImageRectRectI(graphics_, source(), 20, 20, 3, 2, 2, 1, 3, 2, UnitPixel, nullptr, nullptr, nullptr),
            Ok);
  // The top left of the part is source pixel (2, 1): red 2 * 30 = 60, green 1 * 40 = 40.
  expect_at(20, 20, 0xFF000000 | 60 << 16 | 40 << 8);
  // Two columns and one row further on is source pixel (4, 2): red 120, green 80.
  expect_at(22, 21, 0xFF000000 | 120 << 16 | 80 << 8);
  expect_at(23, 20, 0xFFFFFFFF);
}

TEST_F(Images, AlphaBlendsOverWhatIsThere) {
  make_canvas(20, 20, 0xFF0000FF);
  // The right half has alpha 0 but still carries full red, so a blend that ignored alpha would
  // show up.
  make_source(4, 4, [](int x, int) { return x < 2 ? 0x80FF0000 : 0x00FF0000; });
  ASSERT_EQ(GdipDrawImageRectI(graphics_, source(), 0, 0, 4, 4), Ok);
  expect_at(0, 0, 0xFF80007F, 2);  // half red over blue
  expect_at(3, 3, 0xFF0000FF);      // transparent: the blue stays
}

TEST_F(Images, StretchedImageKeepsItsEdgeColours) {
  make_canvas(100, 100);
  // Red and green on top, yellow and blue below: four corners that cannot be confused.
  make_source(2, 2, [](int x, int y) { return x ? (y ? 0xFF0000FF : 0xFF00FF00) : (y ? 0xFFFFFF00 : 0xFFFF0000); });
  ASSERT_EQ(GdipDrawImageRectI(graphics_, source(), 0, 0, 100, 100), Ok);
  // The corners must keep the source colours; filtering that mixed in transparent pixels from
  // outside the image would let the white canvas through here.
  expect_at(0, 0, 0xFFFF0000, 2);
  expect_at(99, 0, 0xFF00FF00, 2);
  expect_at(0, 99, 0xFFFFFF00, 2);
  expect_at(99, 99, 0xFF0000FF, 2);
  // Bilinear in between, not blocks.
  Rgb mid = rgb_of(at(50, 0));
  // One source pixel becomes 50 wide, so column 50 lies about midway between the centres of the
  // red and the green one, and both channels come out near half.
  EXPECT_NEAR(mid.r, 128, 30);
  EXPECT_NEAR(mid.g, 128, 30);
}

// A one-pixel checker board shrunk to 0.13 of its size: nearest neighbour
// keeps hard black and white pixels; the quality modes average the footprint
// to an even grey; the low-quality mode samples too few pixels for that.
TEST_F(Images, InterpolationModesDifferOnAStrongDownscale) {
  // t comes to about 52, so a target pixel covers roughly 7.7 source pixels each way. A
  // whole-number ratio could line up with the checker and hide the differences.
  const int n = 400, t = int(n * 0.13f);
  // One square of side t per mode, next to each other, so that the saved picture shows them
  // together.
  make_canvas(4 * t, t);
  make_source(n, n, checker);
  const InterpolationMode modes[] = {InterpolationModeNearestNeighbor, InterpolationModeLowQuality,
                                     InterpolationModeHighQualityBilinear, InterpolationModeHighQualityBicubic};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(GdipSetInterpolationMode(graphics_, modes[i]), Ok);
    ASSERT_EQ(GdipDrawImageRectRectI(graphics_, source(), i * t, 0, t, t, 0, 0, n, n, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
  }
  save_png("interpolation_modes.png");
  std::vector<ARGB> px = pixels();
  // Measures square i: extreme counts nearly black or white pixels, and spread is the standard
  // deviation of the grey, the root of the mean square minus the squared mean. The outermost ring
  // of pixels is left out, since edge handling would disturb the figures.
  auto stats = [&](int i, int& extreme, double& spread) {
    extreme = 0;
    double sum = 0, sum2 = 0;
    for (int y = 1; y < t - 1; ++y)
      for (int x = i * t + 1; x < (i + 1) * t - 1; ++x) {
        // Black, white and grey have equal channels, so green alone is enough.
        int v = rgb_of(px[size_t(y) * width_ + x]).g;
        if (v < 20 || v > 235) ++extreme;
        sum += v;
        sum2 += double(v) * v;
      }
    double count = double(t - 2) * (t - 2);
    spread = std::sqrt(sum2 / count - (sum / count) * (sum / count));
  };
  int extreme[4];
  double spread[4];
  for (int i = 0; i < 4; ++i) stats(i, extreme[i], spread[i]);
  // Equal to the number of pixels measured, so a single averaged pixel fails the check.
  EXPECT_EQ(extreme[0], (t - 2) * (t - 2));  // nearest: every pixel black or white
  EXPECT_LT(spread[2], 6);                   // the quality modes: grey
  EXPECT_LT(spread[3], 6);
  EXPECT_EQ(extreme[2], 0);
  // Compared with the bilinear quality mode's spread, not with a fixed value: the difference must
  // exceed 10 grey levels.
  EXPECT_GT(spread[1], spread[2] + 10);  // low quality: visibly noisier
}

TEST_F(Images, QualityModesAreDistinctOnEdges) {
  // Hard bars of 10 pixels shrunk four times: the tent blurs their edges
  // most, the plain average least (it covers the fewest source pixels).
  const int n = 240, t = 60;
  make_canvas(t, 3);
  // A bar of 10 pixels becomes 2.5 target pixels wide, so every second edge falls inside a target
  // pixel and even a plain average gives some grey.
  make_source(n, 4, [](int x, int) { return (x / 10) % 2 ? 0xFFFFFFFF : 0xFF000000; });
  // Draws the bars with one mode into canvas row 0 and returns that row's grey values. The source
  // is opaque, so a new draw fully replaces the previous one and the calls do not influence each
  // other.
  auto row = [&](InterpolationMode mode) {
    // EXPECT and not ASSERT, because the lambda returns a value and ASSERT needs a void function.
    EXPECT_EQ(GdipSetInterpolationMode(graphics_, mode), Ok);
    EXPECT_EQ(GdipDrawImageRectRectI(graphics_, source(), 0, 0, t, 1, 0, 0, n, 4, UnitPixel, nullptr, nullptr, nullptr),
              Ok);
    std::vector<int> v;
    for (ARGB c : pixels()) v.push_back(rgb_of(c).g);
    // pixels() covers the whole canvas row by row, so cutting to t entries keeps just row 0.
    v.resize(t);
    return v;
  };
  // How far the row is from pure black and white.
  auto softness = [](const std::vector<int>& v) {
    // Each pixel adds its distance to the nearer of 0 and 255: 0 and 255 add nothing, 128 adds
    // 127.
    long s = 0;
    for (int x : v) s += std::min(x, 255 - x);
    return s;
  };
  auto box = row(InterpolationModeBilinear), tent = row(InterpolationModeHighQualityBilinear),
       cubic = row(InterpolationModeHighQualityBicubic);
  // The margin of 200 is a sum over 60 pixels, so the modes have to differ by more than rounding.
  EXPECT_GT(softness(tent), softness(cubic) + 200) << softness(tent) << " " << softness(cubic);
  EXPECT_GT(softness(cubic), softness(box) + 200) << softness(cubic) << " " << softness(box);
}

TEST_F(Images, DefaultInterpolationAveragesWhenShrinking) {
  make_canvas(50, 50);
  make_source(200, 200, checker);
  InterpolationMode mode;
  ASSERT_EQ(GdipGetInterpolationMode(graphics_, &mode), Ok);
  // No mode has been set on this Graphics, so this is the default that the draw below uses.
  EXPECT_EQ(mode, InterpolationModeBilinear);
  ASSERT_EQ(GdipDrawImageRectI(graphics_, source(), 0, 0, 50, 50), Ok);
  // A target pixel covers a 4 x 4 block with eight black and eight white pixels, hence 0x80. Steps
  // of 7 run from 0 to 49 and so include the last row and column.
  for (int y = 0; y < 50; y += 7)
    for (int x = 0; x < 50; x += 7) expect_at(x, y, 0xFF808080, 2);
}

TEST_F(Images, DestinationsBeyondTheTargetDrawTheirVisiblePart) {
  make_canvas(30, 30);
  // At half size the red corner of 20 pixels becomes 10, covering columns and rows 5 to 14 of the
  // canvas.
  make_source(100, 100, [](int x, int y) { return x < 20 && y < 20 ? 0xFFFF0000 : 0xFF00FF00; });
  for (InterpolationMode mode : {InterpolationModeNearestNeighbor, InterpolationModeHighQualityBicubic}) {
    GdipSetInterpolationMode(graphics_, mode);
    // Wipes what the previous mode drew, which could otherwise satisfy the checks below.
    GdipGraphicsClear(graphics_, 0xFFFFFFFF);
    // Half size, placed so that only part of it shows.
    ASSERT_EQ(GdipDrawImageRectI(graphics_, source(), 5, 5, 50, 50), Ok);
    expect_at(10, 10, 0xFFFF0000, 2);
    // Column 20 is 15 into the picture, source column 30, beyond the red part.
    expect_at(20, 10, 0xFF00FF00, 2);
    expect_at(29, 29, 0xFF00FF00, 2);
    expect_at(2, 2, 0xFFFFFFFF);
    // Enormous or far away: drawn (or not) without trouble.
    EXPECT_EQ(GdipDrawImageRectI(graphics_, source(), -100000000, -100000000, 200000000, 200000000), Ok);
    // The right edge, 2,000,000,050, still fits a 32-bit int, but the picture lies wholly outside
    // the canvas. That counts as success, not as an error.
    EXPECT_EQ(GdipDrawImageRectI(graphics_, source(), 2000000000, 0, 50, 50), Ok);
  }
}

TEST_F(Images, DrawingIntoABitmapChangesItsPixels) {
  make_canvas(16, 16, 0);
  BrushHolder teal(0xFF408080);
  ASSERT_EQ(GdipFillRectangleI(graphics_, teal, 0, 0, 16, 16), Ok);
  // Seen while the Graphics is open...
  ARGB c = 0;
  // The Graphics is still open, so the read must already see what was drawn through it.
  ASSERT_EQ(GdipBitmapGetPixel(canvas_, 5, 5, &c), Ok);
  EXPECT_EQ(c, 0xFF408080u);
  Rect all(0, 0, 16, 16);
  BitmapData data{};
  // Asks for 24 bits per pixel from a canvas of another format, so the lock has to convert as well
  // as show the drawing.
  ASSERT_EQ(GdipBitmapLockBits(canvas_, &all, ImageLockModeRead, PixelFormat24bppRGB, &data), Ok);
  // Rows are found through the returned Stride, because 24-bit rows may be padded: 16 pixels take
  // 48 bytes at least.
  const uint8_t* row = static_cast<const uint8_t*>(data.Scan0) + 7 * data.Stride;
  // 24-bit pixels are stored blue, green, red, three bytes each, so 0x408080 reads back as 80, 80,
  // 40.
  EXPECT_EQ(row[3 * 7 + 0], 0x80);
  EXPECT_EQ(row[3 * 7 + 1], 0x80);
  EXPECT_EQ(row[3 * 7 + 2], 0x40);
  ASSERT_EQ(GdipBitmapUnlockBits(canvas_, &data), Ok);
  // ...drawing goes on after a read...
  BrushHolder red(0xFFFF0000);
  ASSERT_EQ(GdipFillRectangleI(graphics_, red, 0, 0, 4, 4), Ok);
  // ...and after it is gone.
  ASSERT_EQ(GdipDeleteGraphics(graphics_), Ok);
  ASSERT_EQ(GdipBitmapGetPixel(canvas_, 1, 1, &c), Ok);
  EXPECT_EQ(c, 0xFFFF0000u);
  // The Graphics is already deleted, so the fixture must not keep the old pointer.
  graphics_ = nullptr;
  // Outside the red square, the first fill must have survived the read, the second fill and the
  // end of the Graphics.
  ASSERT_EQ(GdipBitmapGetPixel(canvas_, 15, 15, &c), Ok);
  EXPECT_EQ(c, 0xFF408080u);
}

TEST_F(Images, CachedBitmapDrawsUnscaledAtItsPosition) {
  make_canvas(30, 30, 0xFF0000FF);
  // An opaque and a translucent half, so the cached copy has to keep alpha as well as colour.
  make_source(10, 5, [](int x, int) { return x < 5 ? 0xFFFF0000 : 0x80FF0000; });
  GpCachedBitmap* cached = nullptr;
  ASSERT_EQ(GdipCreateCachedBitmap(source_, graphics_, &cached), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(graphics_, cached, 0, 0), Ok);
  ASSERT_EQ(GdipDrawCachedBitmap(graphics_, cached, 25, 25), Ok);  // cut off at the edge
  expect_at(0, 0, 0xFFFF0000);
  // The last pixel of the picture, from its translucent half, blended with the blue below.
  expect_at(9, 4, 0xFF80007F, 2);
  expect_at(10, 0, 0xFF0000FF);
  expect_at(0, 5, 0xFF0000FF);
  // The second copy shows only its first five columns, so the canvas corner is source pixel (4,
  // 4), still opaque red.
  expect_at(29, 29, 0xFFFF0000);
  ASSERT_EQ(GdipDeleteCachedBitmap(cached), Ok);
  EXPECT_EQ(GdipDrawCachedBitmap(graphics_, nullptr, 0, 0), InvalidParameter);
  EXPECT_EQ(GdipCreateCachedBitmap(nullptr, graphics_, &cached), InvalidParameter);
  EXPECT_EQ(GdipDeleteCachedBitmap(nullptr), InvalidParameter);
}

TEST_F(Images, BadImageArguments) {
  make_canvas(20, 20);
  make_source(4, 4, checker);
  EXPECT_EQ(GdipDrawImageRectI(nullptr, source(), 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectI(graphics_, nullptr, 0, 0, 4, 4), InvalidParameter);
  EXPECT_EQ(GdipDrawImageRectI(graphics_, source(), 0, 0, -4, 4), InvalidParameter);
  // An empty destination is a draw of nothing and succeeds, while a negative width above and an
  // empty source width below are errors.
  EXPECT_EQ(GdipDrawImageRectI(graphics_, source(), 0, 0, 0, 4), Ok);
  EXPECT_EQ(GdipDrawImageRectRectI(graphics_, source(), 0, 0, 4, 4, 0, 0, 0, 4, UnitPixel, nullptr, nullptr, nullptr),
            InvalidParameter);
  // 77 is not a Unit value.
  EXPECT_EQ(GdipDrawImageRectRectI(graphics_, source(), 0, 0, 4, 4, 0, 0, 4, 4, 77, nullptr, nullptr, nullptr),
            InvalidParameter);
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipGetImageGraphicsContext(nullptr, &g), InvalidParameter);
  EXPECT_EQ(GdipGetImageGraphicsContext(source(), nullptr), InvalidParameter);
  EXPECT_EQ(GdipCreateFromHDC(nullptr, &g), InvalidParameter);
}

TEST_F(Images, GraphicsOnAMemoryDeviceContext) {
  HDC dc = CreateCompatibleDC(nullptr);
  ASSERT_NE(dc, nullptr);
  HBITMAP bm = CreateCompatibleBitmap(dc, 40, 30);
  ASSERT_NE(bm, nullptr);
  // The previous bitmap is kept so it can be put back: a bitmap should not be deleted while it is
  // selected into a DC.
  HGDIOBJ old = SelectObject(dc, bm);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  BrushHolder red(0xFFFF0000);
  ASSERT_EQ(GdipFillRectangleI(g, red, 5, 5, 10, 10), Ok);
  make_source(4, 4, [](int, int) { return 0x800000FF; });
  ASSERT_EQ(GdipDrawImageRectI(g, source(), 5, 5, 4, 4), Ok);
  // Closed before the checks, so that GetPixel reads the DC after the Graphics has finished with
  // it.
  ASSERT_EQ(GdipDeleteGraphics(g), Ok);
  // Inside the red square (5 to 14) but outside the image (5 to 8), so the red is unblended.
  EXPECT_EQ(GetPixel(dc, 12, 12), RGB(255, 0, 0));
  COLORREF blended = GetPixel(dc, 6, 6);
  // Blue with alpha 128 over red: red keeps 255 - 128 = 127 and blue becomes 128.
  EXPECT_NEAR(GetRValue(blended), 127, 2);
  EXPECT_NEAR(GetBValue(blended), 128, 2);
  EXPECT_EQ(GetPixel(dc, 20, 20), RGB(0, 0, 0));  // a new bitmap is black
  SelectObject(dc, old);
  DeleteObject(bm);
  DeleteDC(dc);
}

// A window's paint DC: an RGB24 backing store, clipped to the update area.
TEST_F(Images, GraphicsOnAPaintDeviceContextKeepsToItsClip) {
  cairo_surface_t* store = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 50, 40);
  cairo_t* cr = cairo_create(store);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  // The context used for the white background is done; the store itself stays alive until the end
  // of the test.
  cairo_destroy(cr);
  HDC dc = platform::create_surface_dc(store, nullptr);
  ASSERT_NE(dc, nullptr);
  // Right and bottom are exclusive: columns 10 to 29 and rows 5 to 24 may change.
  RECT update{10, 5, 30, 25};
  platform::set_dc_clip_rect(dc, &update);
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipCreateFromHDC(dc, &g), Ok);
  // Half-transparent black over white gives 127 (0x7F), easy to tell from untouched white. The
  // source is as large as the store, so only the clip limits the drawing.
  make_source(50, 40, [](int, int) { return 0x80000000; });
  ASSERT_EQ(GdipDrawImageRectI(g, source(), 0, 0, 50, 40), Ok);
  platform::release_surface_dc(dc);
  ASSERT_EQ(GdipDeleteGraphics(g), Ok);  // after the DC, as some paint handlers do
  // Cairo requires a flush before a surface's pixels are read directly.
  cairo_surface_flush(store);
  auto px = [&](int x, int y) {
    // An RGB24 pixel takes 32 bits with an undefined top byte, so that byte is masked off.
    return reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(store) +
                                             y * cairo_image_surface_get_stride(store))[x] & 0xFFFFFF;
  };
  // The five probes sit on both sides of the clip: columns 9 and 30 and row 25 are just outside,
  // (10, 10) and (29, 24) are the first and last columns inside.
  EXPECT_EQ(px(9, 10), 0xFFFFFFu);
  EXPECT_EQ(px(10, 10), 0x7F7F7Fu);
  EXPECT_EQ(px(29, 24), 0x7F7F7Fu);
  EXPECT_EQ(px(30, 24), 0xFFFFFFu);
  EXPECT_EQ(px(15, 25), 0xFFFFFFu);
  cairo_surface_destroy(store);
}

// The resampler on its own.
TEST(Resample, BoxAveragesWholeBlocksAndEveryKernelKeepsAFlatColour) {
  // 4 x 2 source: two 2 x 2 blocks, 0 and 200 (all channels).
  std::vector<uint8_t> src(4 * 2 * 4);
  // The left block is 0 and the right one 200 in the colour channels, with alpha 255 throughout.
  // An average that reached across the block border would give something in between.
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 4; ++c) src[(y * 4 + x) * 4 + c] = c == 3 ? 255 : (x < 2 ? 0 : 200);
  uint8_t out[2 * 4];
  platform::ResampleJob job{{src.data(), 16, 4, 2}, 0, 0, 4, 2, 2, 1, 0, 0, 2, 1, out, 8};
  ASSERT_TRUE(platform::resample(job, platform::ResampleKernel::Box));
  // Output pixel 0 starts at byte 0 and pixel 1 at byte 4, whose alpha is byte 7.
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[4], 200);
  EXPECT_EQ(out[7], 255);

  // 37 x 23 to 11 x 29 shrinks across and grows down, both by uneven ratios, so the kernel weights
  // vary from pixel to pixel.
  std::vector<uint8_t> flat(37 * 23 * 4);
  // The channels hold 20, 70, 120 and 255; different values also reveal swapped channels.
  for (size_t i = 0; i < flat.size(); ++i) flat[i] = (i % 4 == 3) ? 255 : (i % 4) * 50 + 20;
  for (auto kernel : {platform::ResampleKernel::Box, platform::ResampleKernel::Tent, platform::ResampleKernel::Cubic}) {
    std::vector<uint8_t> o(11 * 29 * 4);
    platform::ResampleJob j{{flat.data(), 37 * 4, 37, 23}, 0, 0, 37, 23, 11, 29, 0, 0, 11, 29, o.data(), 11 * 4};
    ASSERT_TRUE(platform::resample(j, kernel));
    // Exact equality: weights that did not add up to one would shift the flat colour, at the
    // borders as well as inside.
    for (size_t i = 0; i < o.size(); ++i) ASSERT_EQ(o[i], flat[i % 4]) << i;
  }
}

// A caller may ask for just the visible part of a scaled picture. Sampling positions must then
// follow from the full scaled size and the part's offset, or the part would show a shifted
// picture.
TEST(Resample, APartOfTheOutputEqualsTheSamePartOfTheWhole) {
  std::vector<uint8_t> src(64 * 48 * 4);
  for (size_t i = 0; i < src.size(); ++i) src[i] = (i % 4 == 3) ? 255 : uint8_t((i * 37) % 251);
  for (auto kernel : {platform::ResampleKernel::Box, platform::ResampleKernel::Cubic}) {
    std::vector<uint8_t> whole(20 * 15 * 4), part(7 * 5 * 4);
    platform::ResampleJob all{{src.data(), 256, 64, 48}, 0, 0, 64, 48, 20, 15, 0, 0, 20, 15, whole.data(), 80};
    // Same source and same 20 x 15 scaled size as above, but only the 7 x 5 pixels from (9, 6) are
    // produced, into a packed buffer of 7 * 4 = 28 bytes a row.
    platform::ResampleJob some{{src.data(), 256, 64, 48}, 0, 0, 64, 48, 20, 15, 9, 6, 7, 5, part.data(), 28};
    ASSERT_TRUE(platform::resample(all, kernel));
    ASSERT_TRUE(platform::resample(some, kernel));
    // The part's row y is row y + 6 of the whole, and its first byte lies 9 pixels, or 36 bytes,
    // into that row.
    for (int y = 0; y < 5; ++y)
      for (int x = 0; x < 28; ++x) ASSERT_EQ(part[y * 28 + x], whole[(y + 6) * 80 + 9 * 4 + x]);
  }
}

// Which draws may write their scaled result straight into the target.
TEST(DrawInPlace, OnlyWhereTheResultReplacesWholeTargetPixels) {
  // set_up puts a fresh context into the state under test, opaque is what the caller states about
  // the picture, and in_place is the expected answer.
  struct Case {
    const char* what;
    cairo_format_t format;
    bool opaque;
    std::function<void(cairo_t*)> set_up;
    bool in_place;
  } cases[] = {
      {"opaque, source-over", CAIRO_FORMAT_ARGB32, true, [](cairo_t*) {}, true},
      {"opaque onto a device bitmap", CAIRO_FORMAT_RGB24, true, [](cairo_t*) {}, true},
      {"translucent, source-over", CAIRO_FORMAT_ARGB32, false, [](cairo_t*) {}, false},
      {"translucent, copied", CAIRO_FORMAT_ARGB32, false, [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE); }, true},
      {"opaque, added", CAIRO_FORMAT_ARGB32, true, [](cairo_t* cr) { cairo_set_operator(cr, CAIRO_OPERATOR_ADD); }, false},
      {"an alpha-only target", CAIRO_FORMAT_A8, true, [](cairo_t*) {}, false},
      {"moved", CAIRO_FORMAT_ARGB32, true, [](cairo_t* cr) { cairo_translate(cr, 1, 0); }, false},
      {"inside a group", CAIRO_FORMAT_ARGB32, true, [](cairo_t* cr) { cairo_push_group(cr); }, false},
      {"two whole-pixel clip rectangles", CAIRO_FORMAT_ARGB32, true,
       [](cairo_t* cr) {
         // Both rectangles have whole-number edges, so a pixel is either fully inside the clip or
         // fully outside.
         cairo_rectangle(cr, 0, 0, 5, 5);
         cairo_rectangle(cr, 10, 10, 6, 3);
         cairo_clip(cr);
       },
       true},
      {"a clip through half pixels", CAIRO_FORMAT_ARGB32, true,
       [](cairo_t* cr) {
         // The left and right edges cut pixels in half; those need blending with the target and
         // cannot simply be replaced.
         cairo_rectangle(cr, 0.5, 0, 5, 5);
         cairo_clip(cr);
       },
       false},
      {"a round clip", CAIRO_FORMAT_ARGB32, true,
       [](cairo_t* cr) {
         // 6.3 is slightly more than a full turn (about 6.283), so the arc closes into a circle.
         cairo_arc(cr, 10, 10, 5, 0, 6.3);
         cairo_clip(cr);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    cairo_surface_t* target = cairo_image_surface_create(c.format, 20, 20);
    cairo_t* cr = cairo_create(target);
    c.set_up(cr);
    EXPECT_EQ(platform::resamples_in_place(cr, c.opaque), c.in_place);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
  }
  // A part of a surface is drawn through a surface of its own.
  cairo_surface_t* whole = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 20, 20);
  // This target has its own origin at (2, 2) of the larger surface.
  cairo_surface_t* part = cairo_surface_create_for_rectangle(whole, 2, 2, 10, 10);
  cairo_t* cr = cairo_create(part);
  EXPECT_FALSE(platform::resamples_in_place(cr, true));
  cairo_destroy(cr);
  cairo_surface_destroy(part);
  cairo_surface_destroy(whole);
}

// A shrink written in place shows the same pixels as one composited over
// the target, on either kind of target, through a clip of two rectangles,
// and with the destination partly off the target.
TEST(DrawInPlace, SamePixelsAsCompositing) {
  // These tests do not use the drawing fixture, so they start and shut down GDI+ themselves.
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  // An opaque source with detail down to single pixels.
  cairo_surface_t* source = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 301, 203);
  // Direct writes to the pixels go between a flush and mark_dirty, as cairo requires.
  cairo_surface_flush(source);
  for (int y = 0; y < 203; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(source) + y * cairo_image_surface_get_stride(source));
    for (int x = 0; x < 301; ++x) row[x] = 0xFF000000u | uint32_t((x * 7) & 0xFF) << 16 | uint32_t((x * y) & 0xFF) << 8 | uint32_t(y & 0xFF);
  }
  cairo_surface_mark_dirty(source);
  // The destinations cover a plain shrink, a clipped one and two that run past the target's edges.
  // None covers target pixel (0, 0), which the last check takes as background, so a new case must
  // leave it free too.
  struct Case {
    cairo_format_t format;
    InterpolationMode mode;
    bool clipped;
    double dx, dy, dw, dh;
    int probe_x, probe_y;  // a pixel the picture covers
  } cases[] = {
      {CAIRO_FORMAT_RGB24, InterpolationModeBilinear, false, 3, 4, 217, 146, 60, 40},
      {CAIRO_FORMAT_ARGB32, InterpolationModeHighQualityBicubic, true, 3, 4, 217, 146, 60, 40},
      {CAIRO_FORMAT_RGB24, InterpolationModeHighQualityBilinear, true, -20, 30, 200, 150, 60, 40},
      {CAIRO_FORMAT_ARGB32, InterpolationModeBilinear, false, 100, -10, 180, 120, 190, 50},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "format " << c.format << ", mode " << c.mode << ", at " << c.dx << "," << c.dy);
    std::vector<uint32_t> got[2];
    // The same opaque picture is drawn twice and only the flag differs: 0 has it composited, 1
    // lets it be written in place. The flag also selects the result in got.
    for (int opaque = 0; opaque < 2; ++opaque) {
      cairo_surface_t* target = cairo_image_surface_create(c.format, 240, 160);
      cairo_t* fill = cairo_create(target);
      cairo_set_source_rgb(fill, 0.2, 0.4, 0.6);
      cairo_paint(fill);
      cairo_destroy(fill);
      GpGraphics* g = platform::graphics_on_surface(target, 96, 96);
      ASSERT_NE(g, nullptr);
      ASSERT_EQ(GdipSetInterpolationMode(g, c.mode), Ok);
      if (c.clipped) {
        // Whole-pixel rectangles, so the clip does not rule out writing in place. The first one
        // contains the probe pixel (60, 40).
        cairo_rectangle(g->cr, 0, 0, 120, 70);
        cairo_rectangle(g->cr, 50, 100, 150, 40);
        cairo_clip(g->cr);
      }
      // Confirms that the two rounds really take different routes; otherwise the comparison would
      // prove nothing.
      EXPECT_EQ(platform::resamples_in_place(g->cr, opaque != 0), opaque != 0);
      ASSERT_EQ(platform::draw_surface(g, source, c.dx, c.dy, c.dw, c.dh, 0, 0, 301, 203, opaque != 0), Ok);
      ASSERT_EQ(GdipDeleteGraphics(g), Ok);
      cairo_surface_flush(target);
      for (int y = 0; y < 160; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(target) + y * cairo_image_surface_get_stride(target));
        for (int x = 0; x < 240; ++x) got[opaque].push_back(row[x]);
      }
      cairo_surface_destroy(target);
    }
    ASSERT_EQ(got[0].size(), got[1].size());
    size_t differ = 0;
    // Counts differing pixels instead of stopping at the first, so a failure shows how far the
    // results are apart.
    for (size_t i = 0; i < got[0].size(); ++i) differ += got[0][i] != got[1][i];
    EXPECT_EQ(differ, 0u);
    // The draw did show the picture, not only the background.
    EXPECT_NE(got[1][size_t(c.probe_y) * 240 + c.probe_x], got[1][0]);
  }
  cairo_surface_destroy(source);
  GdiplusShutdown(token);
}

// The cubic's overshoot at a hard edge is clipped, never wrapped round, and
// a premultiplied colour never comes out above its alpha.
// An opaque picture drawn onto its own Graphics reads its pixels before
// they are overwritten: the same as drawing it from a copy.
TEST(DrawInPlace, APictureDrawnOntoItselfIsTheSameAsFromACopy) {
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  const int n = 64;
  // Every call yields the same pixels, as they depend only on x and y. The 24-bit format has no
  // alpha, which makes the picture opaque.
  auto noisy = [&] {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(n, n, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
    for (int y = 0; y < n; ++y)
      for (int x = 0; x < n; ++x) GdipBitmapSetPixel(b, x, y, 0xFF000000u | uint32_t((x * 37 + y * 11) & 0xFF) << 16 | uint32_t((x * y) & 0xFF) << 8 | uint32_t((y * 53) & 0xFF));
    return b;
  };
  // Three bitmaps with equal contents: self is both source and target, while target and copy give
  // the reference result.
  GpBitmap *self = noisy(), *target = noisy(), *copy = noisy();
  ASSERT_TRUE(self && target && copy);
  auto draw = [&](GpBitmap* onto, GpBitmap* from) {
    GpGraphics* g = nullptr;
    ASSERT_EQ(GdipGetImageGraphicsContext(reinterpret_cast<GpImage*>(onto), &g), Ok);
    GdipSetInterpolationMode(g, InterpolationModeHighQualityBicubic);
    // The top left quarter is enlarged to the full size, so the source area lies inside the
    // destination. Reading it after writing had begun would pick up new pixels.
    EXPECT_EQ(GdipDrawImageRectRectI(g, reinterpret_cast<GpImage*>(from), 0, 0, n, n, 0, 0, n / 2, n / 2, UnitPixel,
                                     nullptr, nullptr, nullptr),
              Ok);
    GdipDeleteGraphics(g);
  };
  draw(self, self);
  draw(target, copy);
  int differing = 0;
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      ARGB a = 0, b = 0;
      GdipBitmapGetPixel(self, x, y, &a);
      GdipBitmapGetPixel(target, x, y, &b);
      differing += a != b;
    }
  EXPECT_EQ(differing, 0);
  // The bitmaps have to be gone before GDI+ is shut down.
  for (GpBitmap* b : {self, target, copy}) GdipDisposeImage(reinterpret_cast<GpImage*>(b));
  GdiplusShutdown(token);
}

TEST(Resample, CubicOvershootIsClampedToTheByteAndTheAlpha) {
  // Two rows of 8: opaque black then white; then alpha 128 with its colour
  // at the most a premultiplied one holds, then none.
  std::vector<uint8_t> src(8 * 2 * 4);
  // In both rows the edge lies between columns 3 and 4. The second row keeps alpha 128 throughout,
  // so only its colour changes.
  for (int x = 0; x < 8; ++x) {
    uint8_t* o = &src[size_t(x) * 4];
    std::memset(o, x < 4 ? 0 : 255, 3);
    o[3] = 255;
    uint8_t* t = &src[size_t(8 + x) * 4];
    std::memset(t, x < 4 ? 128 : 0, 3);
    t[3] = 128;
  }
  // Eight output pixels for one source pixel, so the edge falls at output column 4 * 8 = 32 and
  // the overshoot spreads over several pixels.
  const int dw = 64;
  std::vector<uint8_t> out(size_t(dw) * 2 * 4);
  // Upscaled across, each row kept (height 2 to 2).
  platform::ResampleJob job{{src.data(), 32, 8, 2}, 0, 0, 8, 1, dw, 1, 0, 0, dw, 1, out.data(), dw * 4};
  ASSERT_TRUE(platform::resample(job, platform::ResampleKernel::Cubic));
  // The same job for the second source row, written one output row further down.
  platform::ResampleJob lower = job;
  lower.sy = 1;
  lower.out = out.data() + dw * 4;
  ASSERT_TRUE(platform::resample(lower, platform::ResampleKernel::Cubic));
  for (int x = 0; x < dw; ++x) {
    SCOPED_TRACE(x);
    const uint8_t* o = &out[size_t(x) * 4];
    const uint8_t* t = &out[size_t(dw + x) * 4];
    EXPECT_EQ(o[3], 255);
    EXPECT_EQ(t[3], 128);
    for (int ch = 0; ch < 3; ++ch) {
      // Left of the edge the colour equals the alpha, 128, and an overshoot would pass it. The
      // byte limit alone would not catch that, since a little over 128 still fits a byte.
      EXPECT_LE(t[ch], t[3]);
      // Left of the edge stays dark, right of it light: an overshoot past
      // the byte wrapped round would flip them.
      if (x < 24) EXPECT_LE(o[ch], 8);
      // Columns 24 to 39, one source pixel on either side of the edge, are the transition and are
      // not held to these limits.
      if (x >= 40) EXPECT_GE(o[ch], 247);
      // Here the colour falls to 0, and an undershoot wrapped round would come out bright.
      if (x >= 40) EXPECT_LE(t[ch], 8);
    }
  }
}

TEST(Resample, MalformedJobsAreRefused) {
  std::vector<uint8_t> src(16 * 4), out(16 * 4);
  platform::ResampleJob ok{{src.data(), 16, 4, 4}, 0, 0, 4, 4, 2, 2, 0, 0, 2, 2, out.data(), 8};
  // The unchanged job must succeed, so that the refusals below can be put down to the one field
  // altered in each copy.
  EXPECT_TRUE(platform::resample(ok, platform::ResampleKernel::Box));
  auto bad = ok;
  bad.sw = 5;  // beyond the source
  EXPECT_FALSE(platform::resample(bad, platform::ResampleKernel::Box));
  bad = ok;
  bad.ow = 3;  // beyond the destination
  EXPECT_FALSE(platform::resample(bad, platform::ResampleKernel::Box));
  bad = ok;
  // A scaled width of 0 leaves no ratio between source and output.
  bad.dw = 0;
  EXPECT_FALSE(platform::resample(bad, platform::ResampleKernel::Box));
  bad = ok;
  bad.source.data = nullptr;
  EXPECT_FALSE(platform::resample(bad, platform::ResampleKernel::Box));
}

}  // namespace
}  // namespace drawing_test
