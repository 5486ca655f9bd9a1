/*
 * Follows bitmaps from their source to their pixels: files and program resources are decoded,
 * broken input is refused with a status, and pixels are lent to cairo for reading or drawing. The
 * decoding tests mostly encode a known buffer, write it to a file, open it through the fixture and
 * compare. Those buffers hold blue, green, red and alpha bytes, while GdipBitmapGetPixel returns
 * straight-alpha ARGB. Cairo's ARGB32 is premultiplied, so the surface tests check the conversion
 * in both directions. Drawing runs between bitmap_begin_draw and bitmap_end_draw, and two tests
 * deliberately read or dispose of the bitmap in between.
 */
#include "test_imaging_support.h"

#include <cairo.h>
#include <fcntl.h>
#include <unistd.h>

#include "gdiplus/bitmap_surface.h"
#include "system/mapped_file.h"

using namespace Gdiplus;
using namespace imaging_test;

namespace {

class ImagingDecode : public ImagingTest {
 protected:
  // Checks the status, and on an expected failure also that no bitmap came back. A bitmap it
  // returns belongs to the test, which must dispose of it.
  GpBitmap* open(const std::string& name, Status expect = Ok) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromFile(path(name).c_str(), &b), expect) << name;
    if (expect != Ok) {
      EXPECT_EQ(b, nullptr);
    }
    return b;
  }
  static void dispose(GpBitmap* b) { EXPECT_EQ(GdipDisposeImage(reinterpret_cast<GpImage*>(b)), Ok); }
  static ARGB pixel(GpBitmap* b, int x, int y) {
    ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(b, x, y, &c), Ok);
    return c;
  }
};

TEST_F(ImagingDecode, PngKeepsEveryPixelAndAlpha) {
  auto px = gradient(7, 5, true);
  write_file("a.png", encode(codec_named(u"PNG"), 7, 5, px, PixelFormat32bppARGB));
  GpBitmap* b = open("a.png");
  ASSERT_NE(b, nullptr);
  UINT w = 0, h = 0;
  EXPECT_EQ(GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w), Ok);
  EXPECT_EQ(GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h), Ok);
  EXPECT_EQ(w, 7u);
  EXPECT_EQ(h, 5u);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      // Rows follow each other without padding: pixel (3, 2) starts at (2 * 7 + 3) * 4 = 68. The
      // bytes run from blue to alpha, hence the reversed indices below.
      const uint8_t* p = &px[(y * 7 + x) * 4];
      ASSERT_EQ(pixel(b, x, y), Color::MakeARGB(p[3], p[2], p[1], p[0])) << x << "," << y;
    }
  dispose(b);
}

TEST_F(ImagingDecode, JpegDecodesWithinTolerance) {
  std::vector<uint8_t> px(16 * 16 * 4);
  // One flat colour leaves no edges for the lossy compression to blur, so a tolerance of 3 is
  // enough. Blue is 200 and red is 30, which would also expose swapped channels.
  for (size_t i = 0; i < px.size(); i += 4) px[i] = 200, px[i + 1] = 100, px[i + 2] = 30, px[i + 3] = 255;
  write_file("a.jpg", encode(codec_named(u"JPEG"), 16, 16, px, PixelFormat24bppRGB));
  GpBitmap* b = open("a.jpg");
  ASSERT_NE(b, nullptr);
  Color c(pixel(b, 8, 8));
  EXPECT_NEAR(c.GetB(), 200, 3);
  EXPECT_NEAR(c.GetG(), 100, 3);
  EXPECT_NEAR(c.GetR(), 30, 3);
  EXPECT_EQ(c.GetA(), 255);
  dispose(b);
}

TEST_F(ImagingDecode, FormatComesFromTheBytesNotTheName) {
  auto px = gradient(3, 3, false);
  write_file("really_png.jpg", encode(codec_named(u"PNG"), 3, 3, px, PixelFormat24bppRGB));
  GpBitmap* b = open("really_png.jpg");
  ASSERT_NE(b, nullptr);
  GUID raw{};
  EXPECT_EQ(GdipGetImageRawFormat(reinterpret_cast<GpImage*>(b), &raw), Ok);
  EXPECT_TRUE(raw == ImageFormatPNG);
  dispose(b);
}

TEST_F(ImagingDecode, FailuresGiveAStatusAndNoImage) {
  open("missing.png", FileNotFound);
  write_file("text.png", {'h', 'e', 'l', 'l', 'o'});
  open("text.png", UnknownImageFormat);
  write_file("empty.jpg", {});
  open("empty.jpg", UnknownImageFormat);
  auto png = encode(codec_named(u"PNG"), 20, 20, gradient(20, 20, false), PixelFormat24bppRGB);
  // Half a file still has its signature, so the format is recognised and the failure comes from
  // decoding: GenericError, not UnknownImageFormat.
  png.resize(png.size() / 2);
  write_file("half.png", png);
  open("half.png", GenericError);
  auto jpg = encode(codec_named(u"JPEG"), 64, 64, gradient(64, 64, false), PixelFormat24bppRGB);
  jpg.resize(jpg.size() / 2);
  write_file("half.jpg", jpg);
  open("half.jpg", GenericError);
}

TEST_F(ImagingDecode, HeaderClaimingTooManyPixelsIsOutOfMemory) {
  // A PNG header of 30000 x 30000 (900 megapixels) and nothing else.
  auto png = encode(codec_named(u"PNG"), 1, 1, gradient(1, 1, false), PixelFormat24bppRGB);
  // PNG stores numbers with the high byte first: 30000 is 0x7530 and becomes 00 00 75 30.
  auto put32 = [&](size_t at, uint32_t v) {
    png[at] = uint8_t(v >> 24), png[at + 1] = uint8_t(v >> 16), png[at + 2] = uint8_t(v >> 8), png[at + 3] = uint8_t(v);
  };
  // The signature takes 8 bytes, the chunk's length 4 and its type 4, so the width is at 16 and
  // the height at 20.
  put32(16, 30000);
  put32(20, 30000);
  uint32_t crc = 0xFFFFFFFFu;  // the header chunk's CRC over type and data
  // Bytes 12 to 28 are the 4 of the type and the 13 of the header data. With a stale CRC the file
  // could be refused as corrupt before its size is considered.
  for (size_t i = 12; i < 29; ++i) {
    crc ^= png[i];
    // Subtracting the low bit from 0 gives all ones or all zeros, so the polynomial is applied
    // just when a one is shifted out.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
  }
  put32(29, ~crc);
  write_file("huge.png", png);
  open("huge.png", OutOfMemory);
}

// With every mapping the process can guard taken, a picture file cannot be
// mapped: it is read instead, and opens all the same.
TEST_F(ImagingDecode, APictureWhoseFileCannotBeMappedIsRead) {
  const std::vector<uint8_t> px = gradient(6, 4, true);
  write_file("a.png", encode(codec_named(u"PNG"), 6, 4, px, PixelFormat32bppARGB));
  write_file("filler.bin", std::vector<uint8_t>(4096, 1));
  const int filler = ::open(path8("filler.bin").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(filler, 0);
  // These objects must still be alive when the picture is opened, as they hold the mappings. One
  // descriptor serves all 100, since the same bytes can be mapped repeatedly.
  std::vector<platform::MappedFile> held(100);
  for (platform::MappedFile& m : held) m.map(filler, 4096);
  GpBitmap* b = open("a.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(pixels_of(b), px);
  dispose(b);
  ::close(filler);
}

TEST_F(ImagingDecode, SourceSurfaceOfOpaqueBitmapIsItsOwnBuffer) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(5, 3, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(b, 1, 1, 0xFF102030), Ok);
  cairo_surface_t* s = platform::bitmap_source_surface(b);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
  // Rows take 4 bytes a pixel although the format is 24-bit, so pixel (x, y) is word y * 5 + x.
  EXPECT_EQ(cairo_image_surface_get_stride(s), 5 * 4);
  const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  EXPECT_EQ(data[1 * 5 + 1], 0xFF102030u);
  EXPECT_EQ(data[0], 0xFF000000u);  // a new 24-bit bitmap is opaque black
  dispose(b);
}

TEST_F(ImagingDecode, SourceSurfaceOfTranslucentBitmapIsPremultiplied) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  ASSERT_EQ(GdipBitmapSetPixel(b, 0, 0, 0x80FF0000), Ok);
  cairo_surface_t* s = platform::bitmap_source_surface(b);
  ASSERT_NE(s, nullptr);
  const uint32_t* data = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(s));
  // Red is scaled by alpha: 255 * 128 / 255 = 128, or 0x80. The second pixel was never set and
  // stays fully transparent.
  EXPECT_EQ(data[0], 0x80800000u);
  EXPECT_EQ(data[1], 0x00000000u);
  // The bitmap itself keeps straight alpha.
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Ok);
  EXPECT_EQ(c, 0x80FF0000u);
  dispose(b);
}

TEST_F(ImagingDecode, DrawingIntoATranslucentBitmapComesBackUnpremultiplied) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  cairo_surface_t* s = platform::bitmap_begin_draw(b);
  ASSERT_NE(s, nullptr);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 0.5);
  cairo_rectangle(cr, 0, 0, 2, 4);
  cairo_fill(cr);
  cairo_destroy(cr);
  platform::bitmap_end_draw(b);
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Ok);
  EXPECT_NEAR(int(c >> 24), 128, 1);
  // The surface holds red as about 128 at alpha 128; dividing by alpha must bring it back to 255.
  EXPECT_EQ((c >> 16) & 0xFF, 255u);
  EXPECT_EQ(GdipBitmapGetPixel(b, 3, 0, &c), Ok);
  EXPECT_EQ(c, 0u);
  dispose(b);
}

TEST_F(ImagingDecode, DrawingIntoAnOpaqueBitmapWritesItsPixels) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
  cairo_surface_t* s = platform::bitmap_begin_draw(b);
  ASSERT_NE(s, nullptr);
  cairo_t* cr = cairo_create(s);
  cairo_set_source_rgb(cr, 0.0, 0.0, 1.0);
  cairo_rectangle(cr, 0, 0, 4, 2);
  cairo_fill(cr);
  // SOURCE replaces pixels where the default operator would blend, so an alpha of 0.25 (about 64
  // of 255) gets into a bitmap that was opaque.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);  // a translucent hole
  cairo_set_source_rgba(cr, 0.0, 1.0, 0.0, 0.25);
  cairo_rectangle(cr, 0, 3, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  platform::bitmap_end_draw(b);
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(b, 2, 1, &c), Ok);
  EXPECT_EQ(c, 0xFF0000FFu);
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 3, &c), Ok);
  EXPECT_NEAR(int(c >> 24), 64, 1);
  EXPECT_NEAR(int((c >> 8) & 0xFF), 255, 2);
  dispose(b);
}

}  // namespace

#include <platform/resources.h>

namespace {

// The table is static because its address is registered and must outlive this call. Entry 205
// names a file that does not exist, whereas 999 has no entry at all; both must give
// InvalidParameter.
const platform::ResourceTable& resource_table() {
  // test_bitmap.png: 4 x 2, left half white, right half black.
  static const platform::ResourceTable t{.bitmaps = {{203, "test_bitmap.png"}, {205, "no_such.png"}}};
  return t;
}

TEST_F(ImagingDecode, BitmapFromAProgramResource) {
  platform::set_resource_table(&resource_table());
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromResource(nullptr, MAKEINTRESOURCEW(203), &b), Ok);
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h);
  EXPECT_EQ(w, 4u);
  EXPECT_EQ(h, 2u);
  EXPECT_EQ(pixel(b, 0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(b, 3, 0), 0xFF000000u);
  dispose(b);
  // The variable still holds the disposed bitmap's address here, so the null check below shows
  // that a failed call clears it.
  EXPECT_EQ(GdipCreateBitmapFromResource(nullptr, MAKEINTRESOURCEW(205), &b), InvalidParameter);
  EXPECT_EQ(GdipCreateBitmapFromResource(nullptr, MAKEINTRESOURCEW(999), &b), InvalidParameter);
  EXPECT_EQ(b, nullptr);
  // Unregistered again so that later tests do not find this table.
  platform::set_resource_table(nullptr);
}

}  // namespace

namespace {

// An opaque bitmap is drawn in place; reading it while the drawing is still
// open must give straight values and leave later drawing correct.
TEST_F(ImagingDecode, ReadingWhileDrawingTranslucentlyInPlace) {
  GpBitmap* b = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 2, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
  cairo_surface_t* s = platform::bitmap_begin_draw(b);
  ASSERT_NE(s, nullptr);
  cairo_t* cr = cairo_create(s);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_rgba(cr, 1.0, 0.0, 0.0, 0.5);
  cairo_rectangle(cr, 0, 0, 1, 2);
  cairo_fill(cr);
  // Cairo may hold back drawing; the flush completes it before the pixels are read by other means.
  cairo_surface_flush(s);
  ARGB c = 0;
  ASSERT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Ok);
  EXPECT_NEAR(int(c >> 24), 128, 1);
  EXPECT_EQ((c >> 16) & 0xFF, 255u);
  // Go on drawing: a translucent green over black, then over the red.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  cairo_set_source_rgba(cr, 0.0, 1.0, 0.0, 0.5);
  // Row 1, columns 0 and 1: the first pixel lies over the half red, the second over opaque black.
  // Pixel (0, 0) is not drawn again and must keep its value through the read and the end of
  // drawing.
  cairo_rectangle(cr, 0, 1, 2, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  platform::bitmap_end_draw(b);
  ASSERT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Ok);
  EXPECT_NEAR(int(c >> 24), 128, 1);
  EXPECT_EQ((c >> 16) & 0xFF, 255u);
  ASSERT_EQ(GdipBitmapGetPixel(b, 1, 1, &c), Ok);  // green half over opaque black
  EXPECT_EQ(c >> 24, 255u);
  EXPECT_NEAR(int((c >> 8) & 0xFF), 128, 1);
  ASSERT_EQ(GdipBitmapGetPixel(b, 0, 1, &c), Ok);  // green half over half red: alpha 0.75
  // Alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Premultiplied red is 0.25 and green 0.5; divided by
  // 0.75 they give 1/3 and 2/3, or 85 and 170. Had the earlier read left straight values in the
  // surface, red would come out too strong.
  EXPECT_NEAR(int(c >> 24), 191, 1);
  EXPECT_NEAR(int((c >> 16) & 0xFF), 85, 2);
  EXPECT_NEAR(int((c >> 8) & 0xFF), 170, 2);
  dispose(b);
}

}  // namespace

namespace {

TEST_F(ImagingDecode, ReleasedWhileDrawingLeavesTheDrawingSurfaceUsable) {
  GpBitmap* b = nullptr;
  // Big enough for its own memory mapping, which is unmapped when freed.
  ASSERT_EQ(GdipCreateBitmapFromScan0(1200, 1000, 0, PixelFormat24bppRGB, nullptr, &b), Ok);
  cairo_surface_t* s = platform::bitmap_begin_draw(b);
  ASSERT_NE(s, nullptr);
  cairo_t* cr = cairo_create(s);  // holds its own reference, as a Graphics does
  // Disposed of before anything is painted: the context's reference alone must keep the pixel
  // memory alive until cairo_destroy.
  dispose(b);
  cairo_set_source_rgb(cr, 1, 0, 0);
  cairo_paint(cr);  // would fault on unmapped memory
  cairo_destroy(cr);
  platform::bitmap_end_draw(b);  // no longer a bitmap: ignored
}

}  // namespace
