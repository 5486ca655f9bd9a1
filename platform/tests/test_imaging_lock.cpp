#include "test_imaging_support.h"

#include "gdiplus/bitmap.h"
#include "gdiplus/bitmap_surface.h"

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

namespace {

class ImagingLockCost : public ImagingTest {
 protected:
  // A JPEG file decoded, as the programs get their pictures.
  GpBitmap* decoded_jpeg(int w, int h) {
    write_file("src.jpg", encode(codec_named(u"JPEG"), w, h, gradient(w, h, false), PixelFormat24bppRGB));
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromFile(path("src.jpg").c_str(), &b), Ok);
    return b;
  }
};

// A reader's lock changes nothing: a save afterwards still copies the file
// it came from byte for byte, and the reduced copy drawing keeps survives.
TEST_F(ImagingLockCost, AReadOnlyLockLeavesTheBitmapAsItWas) {
  GpBitmap* b = decoded_jpeg(64, 48);
  ASSERT_NE(b, nullptr);
  // Drawn small twice: the second paint keeps its reduced copy.
  for (int i = 0; i < 2; ++i) cairo_surface_destroy(platform::bitmap_paint_source(b, 0, 0, 64, 48, 32, 24, true).surface);
  cairo_surface_t* reduced = b->reduced;
  ASSERT_NE(reduced, nullptr);
  for (PixelFormat f : {PixelFormat32bppARGB, PixelFormat32bppRGB, PixelFormat24bppRGB, PixelFormat32bppPARGB}) {
    SCOPED_TRACE(f);
    BitmapData d{};
    ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, f, &d), Ok);
    ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
    EXPECT_EQ(b->reduced, reduced);
  }
  CLSID jpeg = encoder_for(u"image/jpeg");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("out.jpg").c_str(), &jpeg, nullptr), Ok);
  EXPECT_EQ(read_file("out.jpg"), read_file("src.jpg"));
  GdipDisposeImage(img(b));
}

// The bitmap's own layout is handed out as it is: a 32-bit ARGB lock, and a
// 32-bit RGB one of an opaque bitmap, point into the pixels themselves.
TEST_F(ImagingLockCost, ALockInTheBitmapsOwnLayoutIsAViewOfItsPixels) {
  GpBitmap* b = bitmap_with(9, 5, PixelFormat24bppRGB, gradient(9, 5, false));
  Rect r(2, 1, 4, 3);
  BitmapData argb{}, rgb{};
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat32bppARGB, &argb), Ok);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &argb), Ok);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, PixelFormat32bppRGB, &rgb), Ok);
  EXPECT_EQ(rgb.Scan0, argb.Scan0);
  EXPECT_EQ(rgb.Stride, 9 * 4);
  // The fourth byte of 32-bit RGB is no alpha: what a writer leaves there is not taken.
  auto* px = static_cast<uint8_t*>(rgb.Scan0) + rgb.Stride;
  px[0] = 1, px[1] = 2, px[2] = 3, px[3] = 0;
  ASSERT_EQ(GdipBitmapUnlockBits(b, &rgb), Ok);
  ARGB c = 0;
  GdipBitmapGetPixel(b, 2, 2, &c);
  EXPECT_EQ(c, 0xFF030201u);
  GdipDisposeImage(img(b));

  // A translucent bitmap's alpha is not RGB's fourth byte: that lock converts.
  b = bitmap_with(9, 5, PixelFormat32bppARGB, gradient(9, 5, true));
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat32bppARGB, &argb), Ok);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &argb), Ok);
  ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat32bppRGB, &rgb), Ok);
  EXPECT_NE(rgb.Scan0, argb.Scan0);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &rgb), Ok);
  GdipDisposeImage(img(b));
}

// A lock for writing alone hands out the pixels too, so that what its
// writer leaves alone keeps its value (no black, no stale memory).
TEST_F(ImagingLockCost, AWriteOnlyLockKeepsThePixelsItsWriterLeftAlone) {
  const int w = 11, h = 4;
  const std::vector<uint8_t> original = gradient(w, h, true);
  for (PixelFormat f : {PixelFormat24bppRGB, PixelFormat32bppRGB, PixelFormat32bppPARGB}) {
    SCOPED_TRACE(f);
    GpBitmap* b = bitmap_with(w, h, PixelFormat32bppARGB, original);
    BitmapData d{};
    ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeWrite, f, &d), Ok);
    auto* px = static_cast<uint8_t*>(d.Scan0) + 2 * d.Stride + GetPixelFormatSize(f) / 8 * 5;
    px[0] = 10, px[1] = 20, px[2] = 30;
    if (f != PixelFormat24bppRGB) px[3] = 255;
    ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
    std::vector<uint8_t> want = original;
    uint8_t* changed = &want[(2 * size_t(w) + 5) * 4];
    changed[0] = 10, changed[1] = 20, changed[2] = 30, changed[3] = 255;
    EXPECT_EQ(pixels_of(b), want);
    GdipDisposeImage(img(b));
  }
}

// The word-at-a-time conversions against the pixel-by-pixel rule, over
// widths that end inside and outside whole groups, short rows and long ones
// (written past the cache from an aligned start), at an offset.
TEST_F(ImagingLockCost, ConversionsMatchThePixelRuleAtEveryWidth) {
  const int w = 300, h = 3;
  const std::vector<uint8_t> original = gradient(w, h, true);
  GpBitmap* b = bitmap_with(w, h, PixelFormat32bppARGB, original);
  for (int width : {1, 3, 4, 5, 8, 9, 31, 36, 255, 256, 257, 270, 299}) {
    SCOPED_TRACE(width);
    Rect r(1, 1, width, 2);
    BitmapData d{};
    ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat24bppRGB, &d), Ok);
    BitmapData p{};
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* s = &original[((size_t(y) + 1) * w + x + 1) * 4];
        const uint8_t* o = static_cast<uint8_t*>(d.Scan0) + y * d.Stride + x * 3;
        ASSERT_EQ(std::vector<uint8_t>(o, o + 3), std::vector<uint8_t>(s, s + 3)) << x << "," << y;
      }
    ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
    ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat32bppPARGB, &p), Ok);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < width; ++x) {
        const uint8_t* s = &original[((size_t(y) + 1) * w + x + 1) * 4];
        const uint8_t* o = static_cast<uint8_t*>(p.Scan0) + y * p.Stride + x * 4;
        for (int c = 0; c < 3; ++c) ASSERT_EQ(o[c], (s[c] * s[3] + 127) / 255) << x << "," << y << " " << c;
        ASSERT_EQ(o[3], s[3]);
      }
    ASSERT_EQ(GdipBitmapUnlockBits(b, &p), Ok);
  }
  EXPECT_EQ(pixels_of(b), original);
  GdipDisposeImage(img(b));
}

}  // namespace

namespace {

// Opaque pixels whose bytes differ from each other and from their neighbours'.
std::vector<uint8_t> noise(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  uint32_t s = 12345;
  for (size_t i = 0; i < px.size(); ++i) {
    s = s * 1103515245u + 12345u;
    px[i] = (i % 4 == 3) ? 255 : uint8_t(s >> 24);
  }
  return px;
}

// An opaque picture's 24-bit lock packs the pixels where they are: no buffer
// of three quarters of the picture, rows at the usual padded stride.
TEST_F(ImagingLockCost, ATwentyFourBitLockOfAnOpaquePictureUsesItsOwnPixels) {
  const int w = 37, h = 5;
  GpBitmap* b = bitmap_with(w, h, PixelFormat24bppRGB, noise(w, h));
  BitmapData argb{}, rgb{};
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &argb), Ok);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &argb), Ok);
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB, &rgb), Ok);
  EXPECT_EQ(rgb.Scan0, argb.Scan0);
  EXPECT_EQ(rgb.Stride, 112);  // 111 bytes rounded up to a multiple of 4
  ASSERT_EQ(GdipBitmapUnlockBits(b, &rgb), Ok);
  GdipDisposeImage(img(b));
}

// Packing in place and widening back, over widths that end inside and
// outside whole vector blocks, from the first row and from a later one, and
// a picture big enough to be split over threads: a reader gets every triple
// and leaves the picture exactly as it was; a writer's triples are taken, opaque.
TEST_F(ImagingLockCost, PackingInPlaceKeepsEveryPixelAtEveryWidth) {
  struct Size {
    int w, h;
  };
  for (Size size : {Size{1, 4}, Size{2, 4}, Size{3, 4}, Size{5, 4}, Size{15, 4}, Size{16, 4}, Size{17, 4},
                    Size{21, 4}, Size{33, 4}, Size{64, 4}, Size{101, 4}, Size{1501, 1003}}) {
    const int w = size.w, h = size.h;
    for (int top : {0, 1}) {
      SCOPED_TRACE(testing::Message() << w << " x " << h << " from row " << top);
      const std::vector<uint8_t> original = noise(w, h);
      GpBitmap* b = bitmap_with(w, h, PixelFormat24bppRGB, original);
      Rect r(0, top, w, h - top);
      std::vector<uint8_t> triples, inverted = original;
      for (size_t i = size_t(top) * w * 4; i < original.size(); ++i) {
        if (i % 4 == 3) continue;
        triples.push_back(original[i]);
        inverted[i] = uint8_t(255 - original[i]);
      }
      BitmapData d{};
      ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead, PixelFormat24bppRGB, &d), Ok);
      std::vector<uint8_t> got;
      for (int y = 0; y < r.Height; ++y) {
        const uint8_t* row = static_cast<uint8_t*>(d.Scan0) + y * d.Stride;
        got.insert(got.end(), row, row + w * 3);
      }
      EXPECT_EQ(got, triples);
      ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
      EXPECT_EQ(pixels_of(b), original);

      ASSERT_EQ(GdipBitmapLockBits(b, &r, ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB, &d), Ok);
      for (int y = 0; y < r.Height; ++y)
        for (int x = 0; x < w * 3; ++x) {
          uint8_t* p = static_cast<uint8_t*>(d.Scan0) + y * d.Stride + x;
          *p = uint8_t(255 - *p);
        }
      ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
      EXPECT_EQ(pixels_of(b), inverted);
      GdipDisposeImage(img(b));
    }
  }
}

// A reader's 24-bit lock hands out a copy: what the reader writes into it
// never reaches the picture.
TEST_F(ImagingLockCost, WritesIntoAReadersTwentyFourBitLockAreNotTaken) {
  const int w = 19, h = 6;
  const std::vector<uint8_t> original = noise(w, h);
  GpBitmap* b = bitmap_with(w, h, PixelFormat24bppRGB, original);
  BitmapData d{};
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat24bppRGB, &d), Ok);
  for (int y = 0; y < h; ++y) memset(static_cast<uint8_t*>(d.Scan0) + y * d.Stride, 0, size_t(w) * 3);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  EXPECT_EQ(pixels_of(b), original);
  GdipDisposeImage(img(b));
}

// While a writer's lock holds the pixels packed where they lie, the picture
// is refused as a source of drawing (it would show the packed bytes); once
// unlocked it draws as it is.
TEST_F(ImagingLockCost, APicturePackedByItsLockIsNotDrawnUntilUnlocked) {
  const int w = 16, h = 8;
  const std::vector<uint8_t> original = noise(w, h);
  GpBitmap* b = bitmap_with(w, h, PixelFormat24bppRGB, original);
  GpBitmap* to = bitmap_with(w, h, PixelFormat32bppARGB, std::vector<uint8_t>(size_t(w) * h * 4, 0));
  GpGraphics* g = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(img(to), &g), Ok);
  BitmapData d{};
  ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead | ImageLockModeWrite, PixelFormat24bppRGB, &d), Ok);
  EXPECT_EQ(GdipDrawImageI(g, img(b), 0, 0), WrongState);
  GpTexture* texture = nullptr;
  EXPECT_EQ(GdipCreateTexture(img(b), WrapModeTile, &texture), WrongState);
  ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
  ASSERT_EQ(GdipDrawImageI(g, img(b), 0, 0), Ok);
  GdipDeleteGraphics(g);
  EXPECT_EQ(pixels_of(to), original);
  GdipDisposeImage(img(to));
  GdipDisposeImage(img(b));
}

}  // namespace
