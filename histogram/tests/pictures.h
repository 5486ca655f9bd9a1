// Pictures and runs for the pixel programs' tests: images written through the
// imaging layer, screenshots read back with libpng, the real executable run
// on the headless backend with a script.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <platform/gdiplus.h>

namespace program_test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

std::u16string wide(const std::string& path);

// 0xRRGGBB of pixel (x, y).
using PixelFunction = std::function<uint32_t(int x, int y)>;

// Writes a width x height 24-bit image with the encoder of `mime`; needs a
// GDI+ session.
void write_image(const std::string& file, int width, int height, const PixelFunction& rgb,
                 const WCHAR* mime = u"image/png");

// An RGB picture; pixel() is 0xRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;  // matches no colour
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};
// A PNG screenshot; false when the file is missing or not a PNG.
bool read_png(const std::string& file, Picture* out);
// Any image the imaging layer decodes; false when it does not.
bool decode_image(const std::string& file, Picture* out);

std::string text_of(const std::string& file);

// Runs `exe` on the headless backend with `script` (written to dir/script.txt);
// stderr goes to dir/stderr.txt. The program's exit code.
int run_program(const std::string& exe, const TempDir& dir, const std::string& script);

}  // namespace program_test
