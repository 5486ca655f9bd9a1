// Pictures for the programs' tests: images written through the imaging
// layer, screenshots and embedded PNG files read back with libpng, any
// image decoded by the layer.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <platform/gdiplus.h>

namespace program_test {

std::u16string wide(const std::string& path);

// 0xRRGGBB of pixel (x, y).
using PixelFunction = std::function<uint32_t(int x, int y)>;

// A picture whose every pixel differs from its neighbours, so a misplaced
// byte, a shift, a scaling or a lossy copy shows, and JPEG sizes depend on
// the quality.
uint32_t busy_pattern(int x, int y);

// Writes a width x height 24-bit image with the encoder of `mime`; needs a
// GDI+ session. A failure fails the test.
void write_image(const std::string& file, int width, int height, const PixelFunction& rgb,
                 const WCHAR* mime = u"image/png");
// The same, of one colour.
void write_solid_image(const std::string& file, int width, int height, uint32_t rgb,
                       const WCHAR* mime = u"image/png");

// An RGB picture; pixel() is 0xRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  bool has_alpha = false;  // the PNG file's own format
  std::vector<uint8_t> rgb;
  uint32_t pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;  // matches no colour
    const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
  }
  // How many pixels of the rectangle lie within `tolerance` of `rgb`.
  int count(int x, int y, int w, int h, uint32_t rgb, int tolerance = 0) const;
  // How many pixels of the rectangle are off `want` (called with
  // coordinates from the rectangle's corner) by more than `tolerance`; one
  // outside the picture always is.
  int differing(int x, int y, int w, int h, const std::function<uint32_t(int x, int y)>& want,
                int tolerance = 0) const;
};
// A PNG screenshot; false when the file is missing or not a PNG.
bool read_png(const std::string& file, Picture* out);
// An embedded PNG file (a program's picture) as the program embeds it; an
// empty picture, and a failed test, when it is missing or not a PNG.
Picture embedded_png(const char* name);
// Any image the imaging layer decodes; false when it does not.
bool decode_image(const std::string& file, Picture* out);

// Largest difference of the three channels of two 0xRRGGBB values.
int channel_difference(uint32_t a, uint32_t b);

}  // namespace program_test
