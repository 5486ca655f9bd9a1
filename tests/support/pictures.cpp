/*
 * Makes test images through GDI+ and reads pictures back into one form, tightly packed RGB rows
 * from the top. PNG files and embedded PNGs go through libpng and share finish_read; decode_image
 * uses GDI+ instead and swaps its blue-first bytes. The comparisons in Picture work on packed
 * 0xRRGGBB values and rely on channel_difference for the tolerance.
 */
#include "pictures.h"

#include <png.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <platform/embedded.h>
#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace program_test {

std::u16string wide(const std::string& path) { return platform::to_utf16(path); }

uint32_t busy_pattern(int x, int y) {
  // Each channel wraps at 256. Pixel (1, 2) gives red 5 + 2 = 7, green 1 ^ 6 = 7 and blue 2 + 7 =
  // 9, so 0x070709.
  return uint32_t((x * 5 + y) & 0xFF) << 16 | uint32_t((x ^ (y * 3)) & 0xFF) << 8 | uint32_t((x * y + 7) & 0xFF);
}

void write_image(const std::string& file, int width, int height, const PixelFunction& rgb, const WCHAR* mime) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
  ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  ASSERT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data), Gdiplus::Ok);
  for (int y = 0; y < height; ++y) {
    // Rows are found through Stride, not width * 3, because GDI+ pads them to four bytes: three
    // pixels take 9 bytes but a stride of 12.
    auto* row = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      const uint32_t c = rgb(x, y);
      // 24bppRGB stores blue first in memory.
      row[x * 3 + 0] = c & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = (c >> 16) & 0xFF;
    }
  }
  // The lock has to end before Save, which needs the bitmap unlocked and the written pixels in it.
  bitmap.UnlockBits(&data);
  CLSID encoder;
  ASSERT_GE(frame::find_encoder_by_mime(mime, &encoder), 0);
  ASSERT_EQ(bitmap.Save(wide(file).c_str(), &encoder), Gdiplus::Ok);
}

void write_solid_image(const std::string& file, int width, int height, uint32_t rgb, const WCHAR* mime) {
  write_image(file, width, height, [rgb](int, int) { return rgb; }, mime);
}

// Pixels outside the picture are skipped by their marker 0xFFFFFFFF before the comparison.
// channel_difference ignores the top byte, so without that test they would count as white.
int Picture::count(int x0, int y0, int w, int h, uint32_t colour, int tolerance) const {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (pixel(x, y) != 0xFFFFFFFF && channel_difference(pixel(x, y), colour) <= tolerance) ++n;
  return n;
}

int Picture::differing(int x0, int y0, int w, int h, const std::function<uint32_t(int, int)>& want,
                       int tolerance) const {
  int n = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t got = pixel(x0 + x, y0 + y);
      // The marker is tested first for the same reason: compared with a wanted white, it would
      // pass as equal.
      n += got == 0xFFFFFFFF || channel_difference(got, want(x, y)) > tolerance;
    }
  return n;
}

namespace {

bool finish_read(png_image& image, Picture* out) {
  // Has to be read before the next line, which replaces the file's own format with the one asked
  // of libpng.
  out->has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  // With no background given, libpng blends transparent pixels onto what the buffer holds, so the
  // zero fill puts them on black.
  out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    *out = Picture{};
    return false;
  }
  return true;
}

}  // namespace

bool read_png(const std::string& file, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng refuses an image structure whose version is not set.
  image.version = PNG_IMAGE_VERSION;
  // A failure here leaves `out` as it was, while one in finish_read resets it to an empty picture.
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  return finish_read(image, out);
}

Picture embedded_png(const char* name) {
  Picture p;
  const platform::EmbeddedFile* f = platform::find_embedded_file(name);
  EXPECT_NE(f, nullptr) << name;
  if (!f) return p;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  // finish_read runs only once the header has been read; if either step fails, `p` is still empty
  // when returned.
  bool ok = png_image_begin_read_from_memory(&image, f->data, f->size) && finish_read(image, &p);
  EXPECT_TRUE(ok) << name;
  return p;
}

bool decode_image(const std::string& file, Picture* out) {
  Gdiplus::Bitmap bitmap(wide(file).c_str());
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  out->width = static_cast<int>(bitmap.GetWidth());
  out->height = static_cast<int>(bitmap.GetHeight());
  Gdiplus::Rect all(0, 0, out->width, out->height);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data) != Gdiplus::Ok) return false;
  out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
  for (int y = 0; y < out->height; ++y) {
    const auto* row = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < out->width; ++x) {
      // Rows are packed without padding: in a picture 4 wide, pixel (1, 2) starts at byte (2 * 4 +
      // 1) * 3 = 27.
      uint8_t* p = &out->rgb[(static_cast<size_t>(y) * out->width + x) * 3];
      p[0] = row[x * 3 + 2];
      p[1] = row[x * 3 + 1];
      p[2] = row[x * 3 + 0];
    }
  }
  bitmap.UnlockBits(&data);
  return true;
}

// Takes the worst channel, not the sum: 0x102030 against 0x112530 differs by 1, 5 and 0, so the
// result is 5.
int channel_difference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    if (d > worst) worst = d;
  }
  return worst;
}

}  // namespace program_test
