/*
 * Makes input pictures for a program under test, runs the program through the shell, and reads
 * back what it left on disk. Both readers fill a Picture with tightly packed red, green, blue
 * rows, whatever the source's row layout, so pixels from either compare directly. TempDir supplies
 * the folder that run_program uses for the script and the captured stderr.
 */
#include "pictures.h"

#include <png.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace program_test {

TempDir::TempDir() {
  // mkdtemp replaces the six X in place, hence the writable, zero-terminated copy, from which the
  // final name is read.
  std::string pattern = (std::filesystem::temp_directory_path() / "pixels_test_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) dir_ = buffer.data();
}

TempDir::~TempDir() {
  // The error_code overload reports failure without throwing, which a destructor must not do.
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

std::u16string wide(const std::string& path) { return platform::to_utf16(path); }

void write_image(const std::string& file, int width, int height, const PixelFunction& rgb, const WCHAR* mime) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
  ASSERT_EQ(bitmap.GetLastStatus(), Gdiplus::Ok);
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  ASSERT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data), Gdiplus::Ok);
  for (int y = 0; y < height; ++y) {
    // Rows are found by Stride because they may be padded: 101 pixels take 303 bytes but 304 per
    // row.
    auto* row = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      // 0x112233 is stored as the bytes 33, 22, 11.
      const uint32_t c = rgb(x, y);
      row[x * 3 + 0] = c & 0xFF;
      row[x * 3 + 1] = (c >> 8) & 0xFF;
      row[x * 3 + 2] = (c >> 16) & 0xFF;
    }
  }
  // Unlocking hands the written pixels back to the bitmap, so it has to come before Save.
  bitmap.UnlockBits(&data);
  CLSID encoder;
  ASSERT_GE(frame::find_encoder_by_mime(mime, &encoder), 0);
  ASSERT_EQ(bitmap.Save(wide(file).c_str(), &encoder), Gdiplus::Ok);
}

bool read_png(const std::string& file, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  // Chosen before PNG_IMAGE_SIZE, which computes the buffer's size from the format.
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    *out = Picture{};
    return false;
  }
  return true;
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
      // No padding here: in a picture 10 wide, pixel (2, 1) starts at byte 36.
      uint8_t* p = &out->rgb[(static_cast<size_t>(y) * out->width + x) * 3];
      p[0] = row[x * 3 + 2];
      p[1] = row[x * 3 + 1];
      p[2] = row[x * 3 + 0];
    }
  }
  bitmap.UnlockBits(&data);
  return true;
}

std::string text_of(const std::string& file) {
  std::stringstream s;
  // A file that cannot be opened yields an empty string, just like an empty file.
  s << std::ifstream(file).rdbuf();
  return s.str();
}

int run_program(const std::string& exe, const TempDir& dir, const std::string& script) {
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // program starts.
  std::ofstream(dir.path("script.txt")) << script;
  const std::string command = "PLATFORM_BACKEND=headless PLATFORM_SCRIPT='" + dir.path("script.txt") + "' '" + exe +
                              "' 2>'" + dir.path("stderr.txt") + "'";
  const int status = std::system(command.c_str());
  // Anything but a normal exit, including a failed std::system, gives -1.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace program_test
