// Pictures loaded only to be shown: the whole picture to every question,
// drawn from a smaller decode, decoded in full by whatever reads the pixels.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include <unistd.h>

#include <jpeglib.h>

#include <platform/screen_image.h>
#include <platform/user.h>

#include "gdiplus/bitmap.h"
#include "pixel_difference.h"
#include "test_imaging_support.h"

namespace imaging_test {
namespace {

using namespace Gdiplus;

GpImage* img(GpBitmap* b) { return reinterpret_cast<GpImage*>(b); }

// Soft shapes, fine ripples and a hard edge: what a photograph has.
std::vector<uint8_t> photo(int w, int h) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      double ripple = std::sin(x / 9.0) * std::cos(y / 11.0);
      p[0] = uint8_t(x * 255 / w);
      p[1] = uint8_t(128 + 100 * ripple);
      p[2] = uint8_t(x > w / 3 && x < w / 2 ? 240 : (y * 200 / h));
      p[3] = 255;
    }
  return px;
}

class ImagingScreen : public ImagingTest {
 protected:
  void SetUp() override {
    ImagingTest::SetUp();
    sw_ = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    sh_ = GetSystemMetrics(SM_CYVIRTUALSCREEN);
    ASSERT_GT(sw_, 0);
    // 4 x 3 screens: 2/8 would leave the height short, so 3/8 is the scale.
    w_ = 4 * sw_ + 4;
    h_ = 3 * sh_;
    write_file("plain.jpg", encode(codec_named(u"JPEG"), w_, h_, photo(w_, h_), PixelFormat24bppRGB));
    // With a tag and a resolution of its own, saved as a program would.
    GpBitmap* b = nullptr;
    ASSERT_EQ(GdipCreateBitmapFromFile(path("plain.jpg").c_str(), &b), Ok);
    char artist[] = "Fotograf";
    PropertyItem item{PropertyTagArtist, sizeof artist, PropertyTagTypeASCII, artist};
    ASSERT_EQ(GdipSetPropertyItem(img(b), &item), Ok);
    ASSERT_EQ(GdipBitmapSetResolution(b, 300, 240), Ok);
    CLSID jpeg = encoder_for(u"image/jpeg");
    ASSERT_EQ(GdipSaveImageToFile(img(b), path("photo.jpg").c_str(), &jpeg, nullptr), Ok);
    GdipDisposeImage(img(b));
  }
  GpBitmap* for_screen(const std::string& name, UINT flags = 0) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(PlatformCreateBitmapForScreen(path(name).c_str(), flags, &b), Ok);
    return b;
  }
  GpBitmap* in_full(const std::string& name) {
    GpBitmap* b = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromFile(path(name).c_str(), &b), Ok);
    return b;
  }
  // The picture fitted into a screen-sized canvas, as the viewer paints it.
  std::vector<ARGB> paint(GpBitmap* b, InterpolationMode mode) {
    GpBitmap* canvas = nullptr;
    EXPECT_EQ(GdipCreateBitmapFromScan0(sw_, sh_, 0, PixelFormat32bppARGB, nullptr, &canvas), Ok);
    GpGraphics* g = nullptr;
    EXPECT_EQ(GdipGetImageGraphicsContext(img(canvas), &g), Ok);
    EXPECT_EQ(GdipSetInterpolationMode(g, mode), Ok);
    // Fitted: the picture is wider than the screen.
    const int dw = sw_, dh = int(int64_t(h_) * sw_ / w_);
    EXPECT_EQ(GdipDrawImageRectRectI(g, img(b), 0, (sh_ - dh) / 2, dw, dh, 0, 0, w_, h_, UnitPixel, nullptr, nullptr,
                                     nullptr),
              Ok);
    GdipDeleteGraphics(g);
    std::vector<ARGB> out(size_t(sw_) * sh_);
    for (int y = 0; y < sh_; ++y)
      for (int x = 0; x < sw_; ++x) GdipBitmapGetPixel(canvas, x, y, &out[size_t(y) * sw_ + x]);
    GdipDisposeImage(img(canvas));
    return out;
  }
  // The full pixels are there and the same as a full decode's.
  void expect_full_pixels(GpBitmap* b) {
    ASSERT_NE(b->pixels, nullptr);
    EXPECT_EQ(b->screen, nullptr);
    GpBitmap* ref = in_full("photo.jpg");
    for (auto [x, y] : {std::pair{0, 0}, {w_ / 3, h_ / 2}, {w_ - 1, h_ - 1}, {w_ / 2 + 1, 7}}) {
      ARGB a = 0, r = 0;
      ASSERT_EQ(GdipBitmapGetPixel(b, x, y, &a), Ok);
      ASSERT_EQ(GdipBitmapGetPixel(ref, x, y, &r), Ok);
      EXPECT_EQ(a, r) << x << "," << y;
    }
    GdipDisposeImage(img(ref));
  }
  int sw_ = 0, sh_ = 0, w_ = 0, h_ = 0;
};

TEST_F(ImagingScreen, ReportsTheWholePictureAndHoldsTheSmallestScaleCoveringTheScreen) {
  GpBitmap* s = for_screen("photo.jpg");
  GpBitmap* f = in_full("photo.jpg");
  ASSERT_TRUE(s && f);
  // Decoded by two decoders at once, the same pixels.
  GpBitmap* two = for_screen("photo.jpg", SCREEN_IMAGE_SOONEST);
  ASSERT_NE(two, nullptr);
  ASSERT_NE(two->screen, nullptr);
  ASSERT_NE(s->screen, nullptr);
  const size_t bytes = size_t(cairo_image_surface_get_stride(s->screen)) * cairo_image_surface_get_height(s->screen);
  EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(two->screen), cairo_image_surface_get_data(s->screen), bytes), 0);
  GdipDisposeImage(img(two));
  EXPECT_EQ(PlatformCreateBitmapForScreen(path("photo.jpg").c_str(), 2, &two), InvalidParameter);
  // Held at 3/8: no pixels of its own size, the smaller picture instead.
  EXPECT_EQ(s->pixels, nullptr);
  ASSERT_NE(s->screen, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(s->screen), (w_ * 3 + 7) / 8);
  EXPECT_EQ(cairo_image_surface_get_height(s->screen), (h_ * 3 + 7) / 8);
  UINT sw = 0, sh = 0, fw = 0, fh = 0;
  GdipGetImageWidth(img(s), &sw), GdipGetImageHeight(img(s), &sh);
  GdipGetImageWidth(img(f), &fw), GdipGetImageHeight(img(f), &fh);
  EXPECT_EQ(sw, fw);
  EXPECT_EQ(sh, fh);
  EXPECT_EQ(int(sw), w_);
  REAL sx = 0, sy = 0, fx = 0, fy = 0;
  GdipGetImageHorizontalResolution(img(s), &sx), GdipGetImageVerticalResolution(img(s), &sy);
  GdipGetImageHorizontalResolution(img(f), &fx), GdipGetImageVerticalResolution(img(f), &fy);
  EXPECT_EQ(sx, fx);
  EXPECT_EQ(sy, fy);
  EXPECT_FLOAT_EQ(sx, 300);
  PixelFormat spf = 0, fpf = 0;
  GdipGetImagePixelFormat(img(s), &spf), GdipGetImagePixelFormat(img(f), &fpf);
  EXPECT_EQ(spf, fpf);
  GUID sraw{}, fraw{};
  GdipGetImageRawFormat(img(s), &sraw), GdipGetImageRawFormat(img(f), &fraw);
  EXPECT_TRUE(sraw == ImageFormatJPEG && fraw == ImageFormatJPEG);
  EXPECT_EQ(s->properties, f->properties);
  UINT size = 0;
  EXPECT_EQ(GdipGetPropertyItemSize(img(s), PropertyTagArtist, &size), Ok);
  // Asking all that decoded nothing more.
  EXPECT_EQ(s->pixels, nullptr);
  GdipDisposeImage(img(s));
  GdipDisposeImage(img(f));
}

// The fitted paint from the smaller picture against the one from the full
// pixels, in the modes the programs draw with.
TEST_F(ImagingScreen, PaintShowsTheSamePictureAsTheFullPixels) {
  for (InterpolationMode mode : {InterpolationModeDefault, InterpolationModeHighQualityBicubic,
                                 InterpolationModeHighQualityBilinear}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    GpBitmap* s = for_screen("photo.jpg");
    GpBitmap* f = in_full("photo.jpg");
    ASSERT_TRUE(s && f);
    std::vector<ARGB> shown = paint(s, mode);
    EXPECT_EQ(s->pixels, nullptr) << "painting decoded the full picture";
    std::vector<ARGB> full = paint(f, mode);
    // Within a few levels, but for the columns where the hard edges of the
    // stripe fall: a partly covered pixel there sees a different ringing of
    // the two decodes.
    std::vector<ARGB> smooth_a, smooth_b, edge_a, edge_b;
    for (size_t i = 0; i < full.size(); ++i) {
      const double x = double(i % sw_) * w_ / sw_;  // in the picture
      const bool edge = std::fabs(x - w_ / 3) < 2.0 * w_ / sw_ || std::fabs(x - w_ / 2) < 2.0 * w_ / sw_;
      (edge ? edge_a : smooth_a).push_back(shown[i]);
      (edge ? edge_b : smooth_b).push_back(full[i]);
    }
    EXPECT_LE(test_pixels::largest_difference(smooth_a, smooth_b), 8);
    EXPECT_LE(test_pixels::largest_difference(edge_a, edge_b), 48);
    GdipDisposeImage(img(s));
    GdipDisposeImage(img(f));
  }
}

TEST_F(ImagingScreen, ReadingThePixelsDecodesTheFullPicture) {
  struct Access {
    const char* what;
    std::function<void(GpBitmap*)> run;
  } accesses[] = {
      {"read lock",
       [](GpBitmap* b) {
         BitmapData d{};
         ASSERT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat24bppRGB, &d), Ok);
         ASSERT_EQ(GdipBitmapUnlockBits(b, &d), Ok);
       }},
      {"GetPixel",
       [](GpBitmap* b) {
         ARGB c = 0;
         ASSERT_EQ(GdipBitmapGetPixel(b, 1, 1, &c), Ok);
       }},
      {"clone",
       [&](GpBitmap* b) {
         GpImage* c = nullptr;
         ASSERT_EQ(GdipCloneImage(img(b), &c), Ok);
         expect_full_pixels(reinterpret_cast<GpBitmap*>(c));
         GdipDisposeImage(c);
       }},
      {"save",
       [&](GpBitmap* b) {
         CLSID png = encoder_for(u"image/png");
         ASSERT_EQ(GdipSaveImageToFile(img(b), path("out.png").c_str(), &png, nullptr), Ok);
       }},
      {"a Graphics on it",
       [](GpBitmap* b) {
         GpGraphics* g = nullptr;
         ASSERT_EQ(GdipGetImageGraphicsContext(img(b), &g), Ok);
         GdipDeleteGraphics(g);
       }},
      {"thumbnail",
       [](GpBitmap* b) {
         GpImage* t = nullptr;
         ASSERT_EQ(GdipGetImageThumbnail(img(b), 40, 30, &t, nullptr, nullptr), Ok);
         GdipDisposeImage(t);
       }},
      {"a paint larger than the smaller picture",
       [&](GpBitmap* b) {
         GpBitmap* canvas = nullptr;
         ASSERT_EQ(GdipCreateBitmapFromScan0(64, 64, 0, PixelFormat32bppARGB, nullptr, &canvas), Ok);
         GpGraphics* g = nullptr;
         ASSERT_EQ(GdipGetImageGraphicsContext(img(canvas), &g), Ok);
         ASSERT_EQ(GdipDrawImageRectRectI(g, img(b), 0, 0, 64, 64, 0, 0, 32, 32, UnitPixel, nullptr, nullptr, nullptr),
                   Ok);
         GdipDeleteGraphics(g);
         GdipDisposeImage(img(canvas));
       }},
  };
  for (const Access& a : accesses) {
    SCOPED_TRACE(a.what);
    GpBitmap* b = for_screen("photo.jpg");
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->pixels, nullptr);
    a.run(b);
    expect_full_pixels(b);
    GdipDisposeImage(img(b));
  }
}

// The file stays open: moved away or deleted, it still gives the full
// picture; changed in place, the pixel access fails and the smaller picture
// still shows.
TEST_F(ImagingScreen, TheFileGoneOrChangedNeverLosesThePicture) {
  GpBitmap* b = for_screen("photo.jpg");
  ASSERT_NE(b, nullptr);
  ASSERT_EQ(unlink(path8("photo.jpg").c_str()), 0);
  ARGB c = 0;
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Ok);
  GdipDisposeImage(img(b));

  b = for_screen("plain.jpg");
  ASSERT_NE(b, nullptr);
  {
    std::vector<uint8_t> other = read_file("plain.jpg");
    other.resize(other.size() / 2);
    FILE* f = std::fopen(path8("plain.jpg").c_str(), "r+b");  // the same file, rewritten
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(ftruncate(fileno(f), 0), 0);
    std::fwrite(other.data(), 1, other.size(), f);
    std::fclose(f);
  }
  BitmapData d{};
  SetLastError(0);
  EXPECT_EQ(GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d), Win32Error);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_DATA));
  EXPECT_EQ(GdipBitmapGetPixel(b, 0, 0, &c), Win32Error);
  GpGraphics* g = nullptr;
  EXPECT_EQ(GdipGetImageGraphicsContext(img(b), &g), Win32Error);
  GpImage* t = nullptr;
  EXPECT_EQ(GdipGetImageThumbnail(img(b), 40, 30, &t, nullptr, nullptr), Win32Error);
  GpTexture* texture = nullptr;
  EXPECT_EQ(GdipCreateTexture(img(b), WrapModeTile, &texture), Win32Error);
  CLSID png = encoder_for(u"image/png");
  EXPECT_EQ(GdipSaveImageToFile(img(b), path("out.png").c_str(), &png, nullptr), Win32Error);
  GpImage* copy = nullptr;
  EXPECT_EQ(GdipCloneImage(img(b), &copy), Win32Error);
  ASSERT_NE(b->screen, nullptr);
  std::vector<ARGB> shown = paint(b, InterpolationModeHighQualityBicubic);
  EXPECT_NE(shown[size_t(sh_ / 2) * sw_ + sw_ / 2], 0u) << "nothing painted";
  GdipDisposeImage(img(b));
}

TEST_F(ImagingScreen, OtherFormatsAndSmallPicturesLoadInFull) {
  write_file("photo.png", encode(codec_named(u"PNG"), 300, 200, photo(300, 200), PixelFormat24bppRGB));
  write_file("small.jpg", encode(codec_named(u"JPEG"), sw_, sh_ / 2, photo(sw_, sh_ / 2), PixelFormat24bppRGB));
  for (const char* name : {"photo.png", "small.jpg"}) {
    SCOPED_TRACE(name);
    GpBitmap* b = for_screen(name);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(b->pixels, nullptr);
    EXPECT_EQ(b->screen, nullptr);
    GdipDisposeImage(img(b));
  }
  GpBitmap* b = nullptr;
  EXPECT_EQ(PlatformCreateBitmapForScreen(path("missing.jpg").c_str(), 0, &b), FileNotFound);
  EXPECT_EQ(b, nullptr);
  write_file("garbage.jpg", {0xFF, 0xD8, 0xFF, 0x00, 0x01});
  EXPECT_NE(PlatformCreateBitmapForScreen(path("garbage.jpg").c_str(), 0, &b), Ok);
  EXPECT_EQ(b, nullptr);
}

// A JPEG file with restart markers every `interval` MCUs (or every `rows`
// rows of them), as cameras write them.
std::vector<uint8_t> jpeg_with_restarts(int w, int h, bool gray, unsigned interval, int rows) {
  const std::vector<uint8_t> px = photo(w, h);
  jpeg_compress_struct c;
  jpeg_error_mgr e;
  c.err = jpeg_std_error(&e);
  jpeg_create_compress(&c);
  unsigned char* buf = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&c, &buf, &size);
  c.image_width = JDIMENSION(w);
  c.image_height = JDIMENSION(h);
  c.input_components = gray ? 1 : 4;
  c.in_color_space = gray ? JCS_GRAYSCALE : JCS_EXT_BGRA;
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 85, TRUE);
  c.restart_interval = interval;
  c.restart_in_rows = rows;
  jpeg_start_compress(&c, TRUE);
  std::vector<uint8_t> row(size_t(w) * 4);
  while (c.next_scanline < c.image_height) {
    const uint8_t* src = &px[size_t(c.next_scanline) * w * 4];
    if (gray)
      for (int x = 0; x < w; ++x) row[size_t(x)] = src[x * 4 + 1];
    else
      std::memcpy(row.data(), src, row.size());
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  jpeg_destroy_compress(&c);
  std::vector<uint8_t> out(buf, buf + size);
  free(buf);
  return out;
}

class ImagingScreenRestarts : public ImagingTest {};

// A file with restart markers is split where a marker starts a row of MCUs
// (after every eighth marker, which a fresh decoder takes up): the second
// decoder starts there and the picture is the one a single decoder makes,
// byte for byte, and a file cut short fails alike. Without such a marker
// there is no seam.
TEST_F(ImagingScreenRestarts, TwoDecodersSplitAtARestartMarkerGiveTheSamePicture) {
  const int sw = GetSystemMetrics(SM_CXVIRTUALSCREEN), sh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  ASSERT_GT(sw, 0);
  const int w = 2 * sw + 8, h = 2 * sh + 5;  // reduced to 4/8; rows not a whole number of MCUs
  const struct {
    const char* name;
    bool gray;
    unsigned interval;
    int rows;
    bool seam;
  } cases[] = {
      {"every_row.jpg", false, 0, 1, true},
      {"every_5_mcus.jpg", false, 5, 0, true},
      {"grey_every_2_rows.jpg", true, 0, 2, true},
      {"no_restarts.jpg", false, 0, 0, false},
  };
  for (const auto& c : cases) {
    const std::vector<uint8_t> file = jpeg_with_restarts(w, h, c.gray, c.interval, c.rows);
    const int mcu = c.gray ? 8 : 16, mcu_rows = (h + mcu - 1) / mcu;
    platform::codecs::jpeg::RestartSeam seam;
    ASSERT_EQ(platform::codecs::jpeg::restart_seam(file, mcu_rows / 2, seam), c.seam) << c.name;
    if (c.seam) {
      ASSERT_GT(seam.tail, seam.header) << c.name;
      EXPECT_EQ(file[seam.tail - 2], 0xFF) << c.name;
      EXPECT_EQ(file[seam.tail - 1], JPEG_RST0 + 7) << c.name;
      EXPECT_GT(seam.mcu_row, 0) << c.name;
      EXPECT_LT(seam.mcu_row, mcu_rows - 1) << c.name;
    }
    write_file(c.name, file);
    GpBitmap *one = nullptr, *two = nullptr;
    ASSERT_EQ(PlatformCreateBitmapForScreen(path(c.name).c_str(), 0, &one), Ok);
    ASSERT_EQ(PlatformCreateBitmapForScreen(path(c.name).c_str(), SCREEN_IMAGE_SOONEST, &two), Ok);
    ASSERT_TRUE(one->screen && two->screen) << c.name;
    ASSERT_EQ(cairo_image_surface_get_height(two->screen), (h * 4 + 7) / 8) << c.name;
    const size_t bytes =
        size_t(cairo_image_surface_get_stride(one->screen)) * size_t(cairo_image_surface_get_height(one->screen));
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(one->screen), cairo_image_surface_get_data(two->screen), bytes),
              0)
        << c.name;
    GdipDisposeImage(img(one));
    GdipDisposeImage(img(two));
    // Cut short below the seam: both decoders fail as one does.
    const std::string cut = std::string("cut_") + c.name;
    write_file(cut, std::vector<uint8_t>(file.begin(), file.begin() + std::ptrdiff_t(file.size() * 3 / 4)));
    one = two = nullptr;
    const Status alone = PlatformCreateBitmapForScreen(path(cut).c_str(), 0, &one);
    EXPECT_NE(alone, Ok) << cut;
    EXPECT_EQ(PlatformCreateBitmapForScreen(path(cut).c_str(), SCREEN_IMAGE_SOONEST, &two), alone) << cut;
    EXPECT_EQ(two, nullptr) << cut;
    if (one) GdipDisposeImage(img(one));
    if (two) GdipDisposeImage(img(two));
  }
}

// Decoded at full scale, subsampled colour is stretched upwards, smoothed
// with the rows below: the two decoders give the very pixels one gives, the
// last rows too, also when the picture ends with a whole row of MCUs.
TEST_F(ImagingScreenRestarts, TwoDecodersAtFullScaleGiveTheSamePixels) {
  const int sw = GetSystemMetrics(SM_CXVIRTUALSCREEN), sh = GetSystemMetrics(SM_CYVIRTUALSCREEN);
  ASSERT_GT(sw, 0);
  const int w = sw + 8;
  for (int h : {sh + 8 - sh % 16 + 16 * 4, sh + 8 - sh % 16 + 16 * 4 + 5}) {
    SCOPED_TRACE(h);
    const std::vector<uint8_t> file = jpeg_with_restarts(w, h, false, 0, 1);
    write_file("full.jpg", file);
    GpBitmap *one = nullptr, *two = nullptr;
    ASSERT_EQ(PlatformCreateBitmapForScreen(path("full.jpg").c_str(), 0, &one), Ok);
    ASSERT_EQ(PlatformCreateBitmapForScreen(path("full.jpg").c_str(), SCREEN_IMAGE_SOONEST, &two), Ok);
    auto rows = [&](GpBitmap* b) {
      BitmapData d{};
      std::vector<uint8_t> out;
      if (GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d) != Ok) return out;
      for (int y = 0; y < h; ++y) {
        const auto* row = static_cast<const uint8_t*>(d.Scan0) + size_t(y) * size_t(d.Stride);
        out.insert(out.end(), row, row + size_t(w) * 4);
      }
      GdipBitmapUnlockBits(b, &d);
      return out;
    };
    const std::vector<uint8_t> a = rows(one), b = rows(two);
    ASSERT_EQ(a.size(), size_t(w) * size_t(h) * 4);
    size_t differing = 0;
    for (size_t i = 0; i < a.size(); ++i) differing += a[i] != b[i];
    EXPECT_EQ(differing, 0u);
    GdipDisposeImage(img(one));
    GdipDisposeImage(img(two));
  }
}

}  // namespace
}  // namespace imaging_test
