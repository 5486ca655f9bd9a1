// Helpers of the drawing tests: a session, a canvas bitmap with a Graphics on
// it, pixel probes and PNG output.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "gdiplus/bitmap_surface.h"

namespace drawing_test {

using namespace Gdiplus;

struct Rgb {
  int r, g, b;
};

inline Rgb rgb_of(ARGB c) { return {int((c >> 16) & 0xFF), int((c >> 8) & 0xFF), int(c & 0xFF)}; }

inline int color_distance(ARGB a, ARGB b) {
  Rgb x = rgb_of(a), y = rgb_of(b);
  return std::max({std::abs(x.r - y.r), std::abs(x.g - y.g), std::abs(x.b - y.b)});
}

// Where ink (pixels differing from the background) lies.
struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  long count = 0;
  bool empty() const { return count == 0; }
  int width() const { return right - left + 1; }
  int height() const { return bottom - top + 1; }
};

class DrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  void TearDown() override {
    if (graphics_) GdipDeleteGraphics(graphics_);
    if (canvas_) GdipDisposeImage(reinterpret_cast<GpImage*>(canvas_));
    GdiplusShutdown(token_);
    EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 0u) << "objects leaked by the test";
  }

  // Lets go of the canvas and its Graphics, for the next case of a table.
  void drop_canvas() {
    GdipDeleteGraphics(graphics_);
    graphics_ = nullptr;
    GdipDisposeImage(image());
    canvas_ = nullptr;
  }
  // A w x h 32-bit canvas filled with `background`, and a Graphics on it.
  void make_canvas(int w, int h, ARGB background = 0xFFFFFFFF, float dpi = 0) {
    ASSERT_EQ(GdipCreateBitmapFromScan0(w, h, 0, PixelFormat32bppARGB, nullptr, &canvas_), Ok);
    if (dpi > 0) {
      ASSERT_EQ(GdipBitmapSetResolution(canvas_, dpi, dpi), Ok);
    }
    ASSERT_EQ(GdipGetImageGraphicsContext(image(), &graphics_), Ok);
    ASSERT_EQ(GdipGraphicsClear(graphics_, background), Ok);
    width_ = w;
    height_ = h;
    background_ = background;
  }
  GpImage* image() const { return reinterpret_cast<GpImage*>(canvas_); }

  ARGB at(int x, int y) const {
    ARGB c = 0;
    EXPECT_EQ(GdipBitmapGetPixel(canvas_, x, y, &c), Ok) << "at " << x << "," << y;
    return c;
  }
  // The colour of a pixel, within `tolerance` of each channel.
  void expect_at(int x, int y, ARGB want, int tolerance = 0) const {
    ARGB got = at(x, y);
    EXPECT_LE(color_distance(got, want), tolerance)
        << "pixel " << x << "," << y << " is " << std::hex << got << ", wanted " << want;
  }

  // All pixels, top row first, as ARGB (not premultiplied).
  std::vector<ARGB> pixels() const {
    std::vector<ARGB> out(size_t(width_) * height_);
    cairo_surface_t* s = platform::bitmap_source_surface(canvas_);
    EXPECT_NE(s, nullptr);
    if (!s) return out;
    cairo_surface_flush(s);
    const uint8_t* data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height_; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      for (int x = 0; x < width_; ++x) {
        uint32_t p = row[x], a = p >> 24;
        auto un = [a](uint32_t c) { return a ? std::min<uint32_t>(255, (c * 255 + a / 2) / a) : 0; };
        out[size_t(y) * width_ + x] = (a << 24) | un((p >> 16) & 0xFF) << 16 | un((p >> 8) & 0xFF) << 8 | un(p & 0xFF);
      }
    }
    return out;
  }

  // The box of the pixels further than `tolerance` from the background,
  // within the region (x, y, w, h) (the whole canvas by default).
  Box ink(int tolerance = 40, Rect region = Rect(0, 0, 0, 0)) const {
    if (region.Width == 0) region = Rect(0, 0, width_, height_);
    std::vector<ARGB> px = pixels();
    Box b;
    for (int y = region.Y; y < region.Y + region.Height; ++y)
      for (int x = region.X; x < region.X + region.Width; ++x) {
        if (color_distance(px[size_t(y) * width_ + x], background_) <= tolerance) continue;
        b.left = std::min(b.left, x);
        b.right = std::max(b.right, x);
        b.top = std::min(b.top, y);
        b.bottom = std::max(b.bottom, y);
        ++b.count;
      }
    return b;
  }

  // Writes the canvas as a PNG into the build tree (for looking at).
  void save_png(const std::string& name) const {
    const char* bin = std::getenv("PROJECT_BINARY_DIR");
    std::filesystem::path dir = std::filesystem::path(bin ? bin : ".") / "drawing_output";
    std::filesystem::create_directories(dir);
    cairo_surface_t* s = platform::bitmap_source_surface(canvas_);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cairo_surface_write_to_png(s, (dir / name).string().c_str()), CAIRO_STATUS_SUCCESS);
  }

  ULONG_PTR token_ = 0;
  GpBitmap* canvas_ = nullptr;
  GpGraphics* graphics_ = nullptr;
  int width_ = 0, height_ = 0;
  ARGB background_ = 0;
};

// A pen or brush that deletes itself.
struct PenHolder {
  GpPen* pen = nullptr;
  PenHolder(ARGB color, REAL width) { EXPECT_EQ(GdipCreatePen1(color, width, UnitWorld, &pen), Ok); }
  ~PenHolder() {
    if (pen) GdipDeletePen(pen);
  }
  operator GpPen*() const { return pen; }
};

struct BrushHolder {
  GpBrush* brush = nullptr;
  BrushHolder() = default;
  explicit BrushHolder(ARGB color) { EXPECT_EQ(GdipCreateSolidFill(color, &brush), Ok); }
  ~BrushHolder() {
    if (brush) GdipDeleteBrush(brush);
  }
  operator GpBrush*() const { return brush; }
};

}  // namespace drawing_test
