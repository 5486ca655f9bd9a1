// Pictures for the viewer's tests: solid images written through the imaging
// layer, and PNG files read back with libpng (screenshots, the texture).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdiplus.h>

namespace viewer_test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::filesystem::path path(const std::string& name) const { return dir_ / name; }

 private:
  std::filesystem::path dir_;
};

std::u16string wide(const std::filesystem::path& p);

// A width x height PNG of one colour (0xRRGGBB); needs a GDI+ session.
void write_solid_png(const std::filesystem::path& file, int width, int height, uint32_t rgb);

// An RGB picture read from a PNG file; pixel() is 0xRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  bool has_alpha = false;  // the file's own format
  std::vector<uint8_t> rgb;
  uint32_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;  // matches no colour
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
};
// False when the file is missing or not a PNG.
bool read_png(const std::filesystem::path& file, Picture* out);

// The wood texture as the program embeds it.
Picture wood_texture();

// Largest difference of the three channels of two 0xRRGGBB values.
int channel_difference(uint32_t a, uint32_t b);

}  // namespace viewer_test
