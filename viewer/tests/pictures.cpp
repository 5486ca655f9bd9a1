/*
 * Writes solid PNG fixtures through GDI+ and reads PNGs back into plain RGB through libpng.
 * Reading from a file and from embedded data differ only in how the read begins; both end in
 * finish_read, which converts the pixels and empties the result if that fails.
 */
#include "pictures.h"

#include <png.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include <gtest/gtest.h>
#include <platform/embedded.h>
#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace viewer_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "viewer_test_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) dir_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::u16string wide(const std::filesystem::path& p) { return platform::to_utf16(p.string()); }

void write_solid_png(const std::filesystem::path& file, int width, int height, uint32_t rgb) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
  ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  ASSERT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data), Gdiplus::Ok);
  for (int y = 0; y < height; ++y) {
    // Stride, not width * 3, separates the rows because they are padded to four bytes: 401 pixels
    // take 1203 bytes but a stride of 1204.
    auto* row = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      // The 24-bit format stores blue first, so 0xE02010 becomes the bytes 10, 20, E0.
      row[x * 3 + 0] = rgb & 0xFF;
      row[x * 3 + 1] = (rgb >> 8) & 0xFF;
      row[x * 3 + 2] = (rgb >> 16) & 0xFF;
    }
  }
  bitmap.UnlockBits(&data);
  CLSID png;
  ASSERT_GE(frame::find_encoder_by_mime(u"image/png", &png), 0);
  ASSERT_EQ(bitmap.Save(wide(file).c_str(), &png), Gdiplus::Ok);
}

namespace {

bool finish_read(png_image& image, Picture* out) {
  // Must be read before the next line replaces the file's format with the wanted one.
  out->has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  // The size follows from the format just set: 200 x 100 gives 60000 bytes. With no background
  // passed below, transparent pixels are blended onto these zeros, that is, onto black.
  out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    *out = Picture{};
    return false;
  }
  return true;
}

}  // namespace

bool read_png(const std::filesystem::path& file, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  return finish_read(image, out);
}

Picture wood_texture() {
  Picture p;
  const platform::EmbeddedFile* f = platform::find_embedded_file("wood.png");
  EXPECT_NE(f, nullptr);
  if (!f) return p;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  bool ok = png_image_begin_read_from_memory(&image, f->data, f->size) && finish_read(image, &p);
  EXPECT_TRUE(ok);
  return p;
}

int channel_difference(uint32_t a, uint32_t b) {
  int worst = 0;
  // Takes blue, green and red in turn and ignores the top byte, so the out-of-range value of
  // pixel() compares as white here. 0xE02010 against 0xE01810 gives 8.
  for (int shift : {0, 8, 16}) {
    int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    if (d > worst) worst = d;
  }
  return worst;
}

}  // namespace viewer_test
