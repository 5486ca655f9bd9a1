// Files of every format written by another program (ImageMagick), decoded
// and compared with that program's own reading of them.
#include "test_imaging_support.h"

using namespace Gdiplus;
using namespace imaging_test;
namespace codecs = platform::codecs;

namespace {

struct Foreign {
  const char* name;
  const char* convert_args;  // applied to a 24 x 16 picture with alpha
  PixelFormat format;
  GUID raw;
  int tolerance;
};

const Foreign kFiles[] = {
    {"rle8.bmp", "-alpha off -colors 16 -compress RLE BMP3:", PixelFormat8bppIndexed, ImageFormatBMP, 0},
    {"pal4.bmp", "-alpha off -colors 8 -type Palette BMP3:", PixelFormat4bppIndexed, ImageFormatBMP, 0},
    {"mono.bmp", "-alpha off -monochrome BMP3:", PixelFormat1bppIndexed, ImageFormatBMP, 0},
    {"rgb16.bmp", "-alpha off -define bmp:subtype=RGB565 BMP:", PixelFormat16bppRGB565, ImageFormatBMP, 4},
    {"argb.bmp", "BMP:", PixelFormat32bppARGB, ImageFormatBMP, 0},
    {"progressive.jpg", "-alpha off -interlace JPEG -quality 95 JPEG:", PixelFormat24bppRGB, ImageFormatJPEG, 3},
    {"gray.jpg", "-alpha off -colorspace Gray JPEG:", PixelFormat8bppIndexed, ImageFormatJPEG, 3},
    {"cmyk.jpg", "-alpha off -colorspace CMYK -quality 95 JPEG:", PixelFormat32bppCMYK, ImageFormatJPEG, 12},
    {"interlaced.png", "-interlace PNG PNG32:", PixelFormat32bppARGB, ImageFormatPNG, 0},
    {"rgb48.png", "-alpha off -depth 16 PNG48:", PixelFormat48bppRGB, ImageFormatPNG, 1},
    {"gray.png", "-alpha off -colorspace Gray -depth 8 PNG8:", PixelFormat8bppIndexed, ImageFormatPNG, 0},
    {"interlaced.gif", "-alpha off -colors 32 -interlace GIF GIF:", PixelFormat8bppIndexed, ImageFormatGIF, 0},
    {"transparent.gif", "-channel A -threshold 50% +channel -colors 32 GIF:", PixelFormat8bppIndexed, ImageFormatGIF, 0},
    {"be.tif", "-alpha off -endian MSB -compress None TIFF:", PixelFormat24bppRGB, ImageFormatTIFF, 0},
    {"zip_rgba.tif", "-compress Zip TIFF:", PixelFormat32bppARGB, ImageFormatTIFF, 1},
    // Its colour map has 16-bit entries between 8-bit steps: we round them,
    // the writer's own reading cuts them.
    {"palette.tif", "-alpha off -colors 8 -type Palette TIFF:", PixelFormat4bppIndexed, ImageFormatTIFF, 1},
    {"icon.ico", "ICO:", PixelFormat32bppARGB, ImageFormatIcon, 0},
};

class CodecsForeign : public ImagingTest {
 protected:
  static bool have_convert() { return std::system("convert -version >/dev/null 2>&1") == 0; }
  void convert(const std::string& args) {
    std::string cmd = "MAGICK_THREAD_LIMIT=1 convert " + args + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  }
};

TEST_F(CodecsForeign, DecodedAsTheWriterReadsThem) {
  if (!have_convert()) {
    GTEST_SKIP() << "ImageMagick is not installed";
  }
  // Colour ramps with a vertical alpha ramp.
  convert("-size 24x16 gradient:'rgb(250,20,10)-rgb(10,40,240)' \\( -size 16x24 gradient:white-'rgb(60,60,60)' "
          "-rotate 90 \\) -alpha off -compose CopyOpacity -composite PNG32:" + path8("src.png"));
  for (const Foreign& f : kFiles) {
    SCOPED_TRACE(f.name);
    convert(path8("src.png") + " " + f.convert_args + path8(f.name));
    convert(path8(f.name) + (std::string(f.name).ends_with(".ico") ? "[0]" : "") + " -depth 8 RGBA:" +
            path8("expected.rgba"));
    auto expected = read_file("expected.rgba");
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(path(f.name).c_str(), &b), Ok);
    expect_formats(b, f.format, f.raw);
    auto px = pixels_of(b);
    ASSERT_EQ(px.size(), expected.size());
    int worst = 0;
    size_t at = 0;
    for (size_t i = 0; i < px.size(); i += 4) {
      const uint8_t* e = &expected[i];  // R, G, B, A
      const uint8_t* g = &px[i];        // B, G, R, A
      if (e[3] == 0 && g[3] == 0) continue;  // no colour in clear pixels
      int d = std::max({std::abs(g[2] - e[0]), std::abs(g[1] - e[1]), std::abs(g[0] - e[2]), std::abs(g[3] - e[3])});
      if (d > worst) worst = d, at = i / 4;
    }
    EXPECT_LE(worst, f.tolerance) << "at pixel " << at % 24 << "," << at / 24;
    GdipDisposeImage(img(b));
  }
}

}  // namespace

namespace {

void le(std::vector<uint8_t>& v, uint32_t x, int bytes) {
  for (int i = 0; i < bytes; ++i) v.push_back(uint8_t(x >> (8 * i)));
}

// A 2 x 2 icon of 24-bit colour with a transparency mask, made by hand.
TEST(CodecsIcon, MaskMakesPixelsTransparent) {
  std::vector<uint8_t> f;
  le(f, 0, 2), le(f, 1, 2), le(f, 1, 2);  // icon directory: reserved, type 1, one image
  const uint32_t dib_size = 40 + 2 * 8 + 2 * 4;
  f.push_back(2), f.push_back(2), f.push_back(0), f.push_back(0);  // 2 x 2, no palette
  le(f, 1, 2), le(f, 24, 2), le(f, dib_size, 4), le(f, 22, 4);  // planes, bits, size, offset
  le(f, 40, 4), le(f, 2, 4), le(f, 4, 4);                        // header size, width, twice the height
  le(f, 1, 2), le(f, 24, 2), le(f, 0, 4), le(f, 0, 4);          // planes, bits, no compression
  le(f, 0, 4), le(f, 0, 4), le(f, 0, 4), le(f, 0, 4);
  // Colour rows, bottom row first, each padded to 8 bytes: B, G, R.
  for (uint8_t b : {0, 0, 255, 0, 255, 0, 0, 0}) f.push_back(b);        // bottom: red, green
  for (uint8_t b : {255, 0, 0, 255, 255, 255, 0, 0}) f.push_back(b);    // top: blue, white
  // Mask rows, bottom first, 32 bits each: a set bit is transparent.
  for (uint8_t b : {0x00, 0, 0, 0}) f.push_back(b);
  for (uint8_t b : {0x40, 0, 0, 0}) f.push_back(b);  // top row: the second pixel
  codecs::Decoded d;
  ASSERT_EQ(codecs::decode_image(f, d), Ok);
  ASSERT_EQ(d.width, 2);
  ASSERT_EQ(d.height, 2);
  auto at = [&](int x, int y) {
    const uint8_t* p = d.pixels.get() + (y * 2 + x) * 4;
    return uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
  };
  EXPECT_EQ(at(0, 0), 0xFF0000FFu);  // blue
  EXPECT_EQ(at(1, 0), 0x00000000u);  // masked
  EXPECT_EQ(at(0, 1), 0xFFFF0000u);  // red
  EXPECT_EQ(at(1, 1), 0xFF00FF00u);  // green
  EXPECT_FALSE(d.opaque);
  EXPECT_EQ(d.format, PixelFormat32bppARGB);
}

}  // namespace
