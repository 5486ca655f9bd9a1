#include "test_imaging_support.h"

using namespace Gdiplus;
using namespace imaging_test;

namespace {

class ImagingLock : public ImagingTest {};

TEST_F(ImagingLock, TwentyFourBitRowsArePaddedAndPaddingIsNotTouched) {
  const int w = 101, h = 3;
  GpBitmap* b = bitmap_with(w, h, PixelFormat24bppRGB, gradient(w, h, false));
  const INT stride = 304;  // 303 bytes rounded up to a multiple of 4
  std::vector<uint8_t> buf(size_t(stride) * h, 0xCD);
  BitmapData d{};
  d.Scan0 = buf.data();
  d.Stride = stride;
  Rect r(0, 0, w, h);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite | ImageLockModeUserInputBuf,
                               PixelFormat24bppRGB, &d),
            Ok);
  EXPECT_EQ(d.Stride, stride);
  for (int y = 0; y < h; ++y) EXPECT_EQ(buf[size_t(y) * stride + 303], 0xCD) << y;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w * 3; ++x) buf[size_t(y) * stride + x] = 255 - buf[size_t(y) * stride + x];
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);

  // A lock of our own memory has the same layout.
  BitmapData own{};
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat24bppRGB, &own), Ok);
  EXPECT_EQ(own.Stride, stride);
  EXPECT_EQ(own.Width, UINT(w));
  EXPECT_EQ(own.PixelFormat, PixelFormat24bppRGB);
  auto px = gradient(w, h, false);
  const uint8_t* row = static_cast<uint8_t*>(own.Scan0) + 2 * stride;
  EXPECT_EQ(row[50 * 3 + 0], 255 - px[(2 * w + 50) * 4 + 0]);
  EXPECT_EQ(row[50 * 3 + 2], 255 - px[(2 * w + 50) * 4 + 2]);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &own), Ok);
  PixelFormat f = 0;
  GdipGetImagePixelFormat(img(b), &f);
  EXPECT_EQ(f, PixelFormat24bppRGB);
  GdipDisposeImage(img(b));
}

TEST_F(ImagingLock, ThirtyTwoBitLockKeepsAlphaEvenForAFormatWithoutIt) {
  GpBitmap* b = bitmap_with(10, 10, PixelFormat24bppRGB, gradient(10, 10, false));
  BitmapData d{};
  Rect r(0, 0, 10, 10);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &d), Ok);
  EXPECT_EQ(d.Stride, 40);
  static_cast<uint8_t*>(d.Scan0)[3 * 40 + 4 * 4 + 3] = 100;
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  ARGB c = 0;
  GdipBitmapGetPixel(b, 4, 3, &c);
  EXPECT_EQ(c >> 24, 100u);
  PixelFormat f = 0;
  GdipGetImagePixelFormat(img(b), &f);
  EXPECT_EQ(f, PixelFormat32bppARGB);
  // And a PNG written from it carries that alpha.
  CLSID png = encoder_for(u"image/png");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("a.png").c_str(), &png, nullptr), Ok);
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFile(path("a.png").c_str(), &back), Ok);
  GdipBitmapGetPixel(back, 4, 3, &c);
  EXPECT_EQ(c >> 24, 100u);
  GdipDisposeImage(img(back));
  GdipDisposeImage(img(b));
}

TEST_F(ImagingLock, SubRectangleAndStateErrors) {
  GpBitmap* b = bitmap_with(8, 6, PixelFormat32bppARGB, gradient(8, 6, true));
  BitmapData d{};
  Rect r(2, 1, 3, 2);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeWrite, PixelFormat24bppRGB, &d), Ok);
  BitmapData again{};
  EXPECT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat24bppRGB, &again), WrongState);
  EXPECT_EQ(d.Width, 3u);
  EXPECT_EQ(d.Height, 2u);
  auto* p = static_cast<uint8_t*>(d.Scan0);
  p[0] = 1, p[1] = 2, p[2] = 3;  // pixel (2, 1)
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  EXPECT_EQ(GdipBitmapUnlockBits(b, &d), WrongState);
  ARGB c = 0;
  GdipBitmapGetPixel(b, 2, 1, &c);
  EXPECT_EQ(c, 0xFF030201u);  // written through a 24-bit lock: opaque
  GdipBitmapGetPixel(b, 1, 1, &c);
  auto px = gradient(8, 6, true);
  EXPECT_EQ(c >> 24, px[(8 + 1) * 4 + 3]);  // outside the rectangle: unchanged

  Rect outside(5, 0, 4, 1), empty(0, 0, 0, 1);
  EXPECT_EQ(GdipBitmapLockBits(b, &outside, ImageLockModeRead, PixelFormat24bppRGB, &d), InvalidParameter);
  EXPECT_EQ(GdipBitmapLockBits(b, &empty, ImageLockModeRead, PixelFormat24bppRGB, &d), InvalidParameter);
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat8bppIndexed, &d), InvalidParameter);
  GdipDisposeImage(img(b));
}

TEST_F(ImagingLock, BitmapOverLockedPixelsSharesThem) {
  GpBitmap* b = bitmap_with(6, 4, PixelFormat32bppARGB, gradient(6, 4, true));
  BitmapData d{};
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppARGB, &d), Ok);
  GpBitmap* view = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(INT(d.Width), INT(d.Height), d.Stride, PixelFormat32bppARGB,
                                      static_cast<BYTE*>(d.Scan0), &view),
            Ok);
  static_cast<uint8_t*>(d.Scan0)[3] = 7;  // alpha of pixel (0, 0)
  ARGB c = 0;
  GdipBitmapGetPixel(view, 0, 0, &c);
  EXPECT_EQ(c >> 24, 7u);
  CLSID png = encoder_for(u"image/png");
  ASSERT_EQ(GdipSaveImageToFile(img(view), path("v.png").c_str(), &png, nullptr), Ok);
  GdipDisposeImage(img(view));
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFile(path("v.png").c_str(), &back), Ok);
  EXPECT_EQ(pixels_of(back), pixels_of(b));
  GdipDisposeImage(img(back));
  GdipDisposeImage(img(b));
}

}  // namespace

namespace {

// A reader locks for reading and writing and gives the pixels back as they
// were: the image keeps its alpha, which a 24-bit lock cannot hand back, and
// its exact colours, which a premultiplied one rounds.
TEST_F(ImagingLock, PixelsGivenBackUnchangedKeepTheirValue) {
  const int w = 7, h = 3;
  const std::vector<uint8_t> original = gradient(w, h, true);
  for (PixelFormat f : {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppPARGB}) {
    SCOPED_TRACE(f);
    GpBitmap* b = bitmap_with(w, h, PixelFormat32bppARGB, original);
    Rect r(0, 0, w, h);
    BitmapData d{};
    ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, f, &d), Ok);
    ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
    EXPECT_EQ(pixels_of(b), original);

    // One pixel written: that one takes the written value, the rest stay.
    ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, f, &d), Ok);
    auto* px = static_cast<uint8_t*>(d.Scan0) + d.Stride + GetPixelFormatSize(f) / 8 * 2;
    px[0] = 10, px[1] = 20, px[2] = 30;
    if (f != PixelFormat24bppRGB) px[3] = 255;
    ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
    std::vector<uint8_t> want = original;
    uint8_t* changed = &want[(size_t(w) + 2) * 4];
    changed[0] = 10, changed[1] = 20, changed[2] = 30, changed[3] = 255;
    EXPECT_EQ(pixels_of(b), want);
    GdipDisposeImage(img(b));
  }
}

}  // namespace
