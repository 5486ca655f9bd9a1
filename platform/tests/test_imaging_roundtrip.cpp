/*
 * Saves bitmaps with the flat GDI+ calls, opens the files again and compares the result with the
 * source. Pixels travel as a byte buffer of four channels each: it fills a bitmap, an encoder
 * CLSID picks the file format, and the reopened bitmap is read back into a buffer of the same
 * layout. Lossless formats are held to exact equality, lossy or dithered ones to a largest or a
 * mean difference. Other tests pin what a save does to the target file, the stored resolution and
 * thumbnails. A test disposes the bitmaps it creates, and files go into the fixture's directory.
 */
#include "test_imaging_support.h"

using namespace Gdiplus;
using namespace imaging_test;

namespace {

class ImagingRoundTrip : public ImagingTest {};

// A few colours only, so that palette formats keep every pixel.
std::vector<uint8_t> few_colours(int w, int h) {
  static const uint32_t kColours[] = {0xFF0000FF, 0xFF00FF00, 0xFFFF0000, 0xFF123456, 0xFFFFFFFF, 0xFF000000};
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int i = 0; i < w * h; ++i) {
    // Runs of three pixels share a colour, and i / w shifts the pattern from row to row. With w =
    // 37, pixel 37 starts row 1: 37 / 3 + 37 / 37 = 13, and 13 % 6 = 1 picks the second colour.
    uint32_t c = kColours[(i / 3 + i / w) % 6];
    // The table holds ARGB words while the buffer wants blue first, so 0xFF123456 is stored as 56
    // 34 12 FF.
    px[i * 4] = uint8_t(c), px[i * 4 + 1] = uint8_t(c >> 8), px[i * 4 + 2] = uint8_t(c >> 16), px[i * 4 + 3] = 255;
  }
  return px;
}

// One row drives one round trip. When palette is set the picture comes from few_colours and alpha
// is not looked at; otherwise alpha is handed to gradient.
struct Case {
  const char* name;
  const char16_t* mime;
  // Format of the bitmap before saving; reopened is the one expected after loading.
  PixelFormat made;
  bool alpha;
  bool palette;   // few colours
  int tolerance;  // largest channel difference allowed
  PixelFormat reopened;
  GUID raw;
};

// Only JPEG loses information, so it alone has a tolerance above zero.
const Case kCases[] = {
    {"bmp24", u"image/bmp", PixelFormat24bppRGB, false, false, 0, PixelFormat24bppRGB, ImageFormatBMP},
    {"bmp32", u"image/bmp", PixelFormat32bppARGB, true, false, 0, PixelFormat32bppARGB, ImageFormatBMP},
    {"bmp8", u"image/bmp", PixelFormat8bppIndexed, false, true, 0, PixelFormat8bppIndexed, ImageFormatBMP},
    {"jpeg", u"image/jpeg", PixelFormat24bppRGB, false, false, 24, PixelFormat24bppRGB, ImageFormatJPEG},
    {"gif", u"image/gif", PixelFormat8bppIndexed, false, true, 0, PixelFormat8bppIndexed, ImageFormatGIF},
    {"tiff24", u"image/tiff", PixelFormat24bppRGB, false, false, 0, PixelFormat24bppRGB, ImageFormatTIFF},
    {"tiff32", u"image/tiff", PixelFormat32bppARGB, true, false, 0, PixelFormat32bppARGB, ImageFormatTIFF},
    {"tiff8", u"image/tiff", PixelFormat8bppIndexed, false, true, 0, PixelFormat8bppIndexed, ImageFormatTIFF},
    {"png24", u"image/png", PixelFormat24bppRGB, false, false, 0, PixelFormat24bppRGB, ImageFormatPNG},
    {"png32", u"image/png", PixelFormat32bppARGB, true, false, 0, PixelFormat32bppARGB, ImageFormatPNG},
    {"png8", u"image/png", PixelFormat8bppIndexed, false, true, 0, PixelFormat8bppIndexed, ImageFormatPNG},
};

TEST_F(ImagingRoundTrip, EveryFormatKeepsPixelsSizeAndFormats) {
  // The odd width makes BMP rows need padding to four bytes: 37 pixels take 111 bytes at 24 bits,
  // stored as 112, and 37 at 8 bits, stored as 40.
  const int w = 37, h = 23;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    auto px = c.palette ? few_colours(w, h) : gradient(w, h, c.alpha);
    GpBitmap* b = bitmap_with(w, h, c.made, px);
    CLSID enc = encoder_for(c.mime);
    // The extension names no format, so the loader cannot learn it from the file name.
    std::string name = std::string(c.name) + ".img";
    ASSERT_EQ(GdipSaveImageToFile(img(b), path(name).c_str(), &enc, nullptr), Ok);
    GdipDisposeImage(img(b));

    GpBitmap* back = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(path(name).c_str(), &back), Ok);
    UINT bw = 0, bh = 0;
    GdipGetImageWidth(img(back), &bw);
    GdipGetImageHeight(img(back), &bh);
    EXPECT_EQ(bw, UINT(w));
    EXPECT_EQ(bh, UINT(h));
    expect_formats(back, c.reopened, c.raw);
    auto got = pixels_of(back);
    // Must stop the test on a mismatch, because the loop below indexes got by the size of px.
    ASSERT_EQ(got.size(), px.size());
    int worst = 0;
    for (size_t i = 0; i < px.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(px[i])));
    EXPECT_LE(worst, c.tolerance);
    GdipDisposeImage(img(back));
  }
}

TEST_F(ImagingRoundTrip, GifOfManyColoursIsWrittenWithAPalette) {
  auto px = gradient(64, 64, false);
  GpBitmap* b = bitmap_with(64, 64, PixelFormat24bppRGB, px);
  CLSID enc = encoder_for(u"image/gif");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("many.gif").c_str(), &enc, nullptr), Ok);
  GdipDisposeImage(img(b));
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFile(path("many.gif").c_str(), &back), Ok);
  auto got = pixels_of(back);
  // Dithering may put single pixels far off, so the mean over all channels is judged and not the
  // worst one.
  double total = 0;
  for (size_t i = 0; i < px.size(); ++i) total += std::abs(int(got[i]) - int(px[i]));
  EXPECT_LT(total / px.size(), 20.0);  // dithered to the colour cube
  GdipDisposeImage(img(back));
}

TEST_F(ImagingRoundTrip, JpegQualityChangesTheSize) {
  auto px = gradient(200, 150, false);
  // Only blue is changed. With a 64-bit size_t the product is not cut to 32 bits, so the cast
  // keeps bits 28 to 35: i = 4 gives 39.
  for (size_t i = 0; i < px.size(); i += 4) px[i] ^= uint8_t((i * 2654435761u) >> 28);  // some detail
  GpBitmap* b = bitmap_with(200, 150, PixelFormat24bppRGB, px);
  CLSID enc = encoder_for(u"image/jpeg");
  // Saves the same bitmap each time, so only the quality can change the returned file size. Value
  // points at the lambda's own q, which lives until the call returns.
  auto save_at = [&](LONG q, const char* name) {
    EncoderParameters params;
    params.Count = 1;
    params.Parameter[0].Guid = EncoderQuality;
    params.Parameter[0].NumberOfValues = 1;
    params.Parameter[0].Type = EncoderParameterValueTypeLong;
    params.Parameter[0].Value = &q;
    EXPECT_EQ(GdipSaveImageToFile(img(b), path(name).c_str(), &enc, &params), Ok);
    return read_file(name).size();
  };
  size_t q0 = save_at(0, "q0.jpg"), q100 = save_at(100, "q100.jpg");
  EXPECT_GT(q100, 4 * q0);
  GdipDisposeImage(img(b));
}

// A JPEG of many output chunks (grey noise at the highest quality) is whole: it
// decodes to the picture, and its end is where the encoder stopped writing.
TEST_F(ImagingRoundTrip, ABigJpegIsWrittenWhole) {
  const int w = 640, h = 480;
  // Filled with 255 for the alpha bytes; the loop below overwrites only the three colour channels.
  std::vector<uint8_t> px(size_t(w) * h * 4, 255);
  uint32_t s = 7;
  // Grey noise: the chroma the encoder subsamples stays flat.
  for (size_t i = 0; i < px.size(); i += 4) {
    // A fixed seed gives the same noise on each run. The top byte is used because the low bits of
    // such a generator repeat quickly; the first grey is 204.
    s = s * 1103515245u + 12345u;
    px[i] = px[i + 1] = px[i + 2] = uint8_t(s >> 24);
  }
  std::vector<uint8_t> out = encode(codec_named(u"JPEG"), w, h, px, PixelFormat24bppRGB, 100);
  // The bound is 393216 bytes. It also keeps the two index reads below within the buffer.
  ASSERT_GT(out.size(), size_t(3) << 17);  // more than one chunk
  EXPECT_EQ(out[out.size() - 2], 0xFF);
  EXPECT_EQ(out[out.size() - 1], 0xD9);  // end of image, nothing after it
  write_file("big.jpg", out);
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFile(path("big.jpg").c_str(), &back), Ok);
  auto got = pixels_of(back);
  ASSERT_EQ(got.size(), px.size());
  double total = 0;
  for (size_t i = 0; i < px.size(); ++i) total += std::abs(int(got[i]) - int(px[i]));
  EXPECT_LT(total / px.size(), 8.0);
  GdipDisposeImage(img(back));
}

TEST_F(ImagingRoundTrip, SaveReplacesAnExistingFileAndLeavesNoTemporary) {
  // Far longer than a 4 x 4 PNG, and its second byte differs from the 'P' of the PNG signature
  // checked below.
  write_file("old.png", std::vector<uint8_t>(5000, 'x'));
  GpBitmap* b = bitmap_with(4, 4, PixelFormat24bppRGB, gradient(4, 4, false));
  CLSID enc = encoder_for(u"image/png");
  ASSERT_EQ(GdipSaveImageToFile(img(b), path("old.png").c_str(), &enc, nullptr), Ok);
  auto bytes = read_file("old.png");
  ASSERT_GT(bytes.size(), 8u);
  EXPECT_EQ(bytes[1], 'P');
  size_t files = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir_)) ++files;
  // Counts on the directory holding nothing else: a temporary left by the save would make it two.
  EXPECT_EQ(files, 1u);
  GdipDisposeImage(img(b));
}

TEST_F(ImagingRoundTrip, FailedSaveKeepsTheTarget) {
  write_file("keep.png", {'o', 'l', 'd'});
  GpBitmap* b = bitmap_with(4, 4, PixelFormat24bppRGB, gradient(4, 4, false));
  // Matches no encoder, so the save has to fail without touching the target.
  CLSID unknown{0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
  EXPECT_EQ(GdipSaveImageToFile(img(b), path("keep.png").c_str(), &unknown, nullptr), UnknownImageFormat);
  CLSID enc = encoder_for(u"image/png");
  EXPECT_NE(GdipSaveImageToFile(img(b), path("no_such_dir/x.png").c_str(), &enc, nullptr), Ok);
  // One past the top of the quality range, 0 to 100.
  LONG bad = 101;
  EncoderParameters params{1, {{EncoderQuality, 1, EncoderParameterValueTypeLong, &bad}}};
  CLSID jpeg = encoder_for(u"image/jpeg");
  EXPECT_EQ(GdipSaveImageToFile(img(b), path("keep.png").c_str(), &jpeg, &params), InvalidParameter);
  // Read after the failures, so it covers both calls that named this file.
  EXPECT_EQ(read_file("keep.png"), (std::vector<uint8_t>{'o', 'l', 'd'}));
  GdipDisposeImage(img(b));
}

TEST_F(ImagingRoundTrip, ResolutionComesFromTheFileOr96) {
  GpBitmap* b = bitmap_with(4, 4, PixelFormat24bppRGB, gradient(4, 4, false));
  REAL dpi = 0;
  GdipGetImageHorizontalResolution(img(b), &dpi);
  EXPECT_FLOAT_EQ(dpi, 96.0f);
  // Different values per axis, so swapped axes would show.
  ASSERT_EQ(GdipBitmapSetResolution(b, 300, 150), Ok);
  for (const char16_t* mime : {u"image/jpeg", u"image/png", u"image/tiff", u"image/bmp"}) {
    CLSID enc = encoder_for(mime);
    ASSERT_EQ(GdipSaveImageToFile(img(b), path("dpi").c_str(), &enc, nullptr), Ok);
    GpBitmap* back = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(path("dpi").c_str(), &back), Ok);
    REAL x = 0, y = 0;
    GdipGetImageHorizontalResolution(img(back), &x);
    GdipGetImageVerticalResolution(img(back), &y);
    // PNG and BMP store whole pixels per metre, so the value returns slightly off: 150 dpi is
    // 5905.5, and 5906 reads back as about 150.01.
    EXPECT_NEAR(x, 300, 0.5) << platform::to_utf8(mime);
    EXPECT_NEAR(y, 150, 0.5) << platform::to_utf8(mime);
    GdipDisposeImage(img(back));
  }
  GdipDisposeImage(img(b));
}

TEST_F(ImagingRoundTrip, ThumbnailHasExactlyTheAskedSize) {
  std::vector<uint8_t> px(40 * 20 * 4);
  for (int i = 0; i < 40 * 20; ++i) {
    bool left = (i % 40) < 20;
    px[i * 4] = left ? 255 : 0, px[i * 4 + 1] = 0, px[i * 4 + 2] = left ? 0 : 255, px[i * 4 + 3] = 255;
  }
  GpBitmap* b = bitmap_with(40, 20, PixelFormat24bppRGB, px);
  GpImage* t = nullptr;
  // Each thumbnail pixel spans about 3.1 source columns, so column 1 covers about 3 to 6 and
  // column 11 about 34 to 37, both well away from the colour change at 20.
  ASSERT_EQ(GdipGetImageThumbnail(img(b), 13, 7, &t, nullptr, nullptr), Ok);
  UINT w = 0, h = 0;
  GdipGetImageWidth(t, &w);
  GdipGetImageHeight(t, &h);
  EXPECT_EQ(w, 13u);
  EXPECT_EQ(h, 7u);
  ARGB c = 0;
  GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(t), 1, 3, &c);
  EXPECT_EQ(c, 0xFF0000FFu);  // the left half is blue
  GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(t), 11, 3, &c);
  EXPECT_EQ(c, 0xFFFF0000u);
  // The last corner, where blending with transparent surroundings would lower the alpha.
  GdipBitmapGetPixel(reinterpret_cast<GpBitmap*>(t), 12, 6, &c);
  EXPECT_EQ(c >> 24, 255u);  // edges are not faded
  GdipDisposeImage(t);
  GdipDisposeImage(img(b));
}

}  // namespace
