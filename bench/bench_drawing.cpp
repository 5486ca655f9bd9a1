// How long a decoded photograph takes to draw scaled into a 1920 x 1080 area
// (as the photo viewer paints), with each interpolation mode, next to
// ImageMagick's resize of the same picture to the same size; and how far the
// default mode's draw from the bitmap's reduced copy is from shrinking the
// full pixels.
//
//   bench_drawing PHOTO.jpg [repeats]
//
// PHOTO is, say, big.jpg of the benchmark corpus (6000 x 4000).
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <platform/gdi.h>
#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "gdi/dc_surface.h"
#include "gdiplus/bitmap_surface.h"
#include "gdiplus/draw_surface.h"

#include "bench_support.h"

using namespace Gdiplus;
using bench::Clock;
using bench::median;
using bench::ms_since;

namespace {

// Wall time of a shell command, or a negative number when it failed.
double time_command(const std::string& command) {
  auto t = Clock::now();
  int rc = std::system(command.c_str());
  double ms = ms_since(t);
  return (rc == 0) ? ms : -1;
}

// The target's pixels (premultiplied ARGB32) after one default-mode draw.
std::vector<uint32_t> default_draw(HDC dc, const std::function<void(GpGraphics*)>& draw) {
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);
  GdipGraphicsClear(g, 0xFF000000);
  draw(g);
  GdipDeleteGraphics(g);
  cairo_surface_t* s = platform::dc_surface(dc);
  cairo_surface_flush(s);
  const uint8_t* data = cairo_image_surface_get_data(s);
  int stride = cairo_image_surface_get_stride(s), w = cairo_image_surface_get_width(s);
  std::vector<uint32_t> px;
  for (int y = 0; y < cairo_image_surface_get_height(s); ++y)
    px.insert(px.end(), reinterpret_cast<const uint32_t*>(data + size_t(y) * stride),
              reinterpret_cast<const uint32_t*>(data + size_t(y) * stride) + w);
  return px;
}

// How far the default draw (from the bitmap's reduced copy) is from
// shrinking the full pixels: the largest and the mean channel difference.
void compare_with_full_pixels(HDC dc, int target_width, GpImage* image, int dx, int dy, int dw, int dh, int w, int h) {
  std::vector<uint32_t> via_copy = default_draw(dc, [&](GpGraphics* g) {
    GdipDrawImageRectRectI(g, image, dx, dy, dw, dh, 0, 0, w, h, UnitPixel, nullptr, nullptr, nullptr);
  });
  std::vector<uint32_t> full = default_draw(dc, [&](GpGraphics* g) {
    GpBitmap* b = platform::image_as_bitmap(image);
    platform::draw_surface(g, platform::bitmap_source_surface(b), dx, dy, dw, dh, 0, 0, w, h);
  });
  int worst = 0;
  double sum = 0;
  for (int y = dy; y < dy + dh; ++y)
    for (int x = dx; x < dx + dw; ++x)
      for (int shift = 0; shift < 32; shift += 8) {
        size_t i = size_t(y) * target_width + x;
        int d = std::abs(int((via_copy[i] >> shift) & 0xFF) - int((full[i] >> shift) & 0xFF));
        worst = std::max(worst, d);
        sum += d;
      }
  std::printf("  default via reduced copy against the full pixels: largest difference %d, mean %.3f (of 255)\n",
              worst, sum / (double(dw) * dh * 4));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s PHOTO.jpg [repeats]\n", argv[0]);
    return 2;
  }
  const std::string photo = argv[1];
  const int repeats = argc > 2 ? std::max(1, std::atoi(argv[2])) : 7;
  const int W = 1920, H = 1080;

  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
  auto t = Clock::now();
  GpBitmap* bitmap = nullptr;
  std::u16string path = platform::to_utf16(photo);
  if (GdipCreateBitmapFromFile(path.c_str(), &bitmap) != Ok) {
    std::fprintf(stderr, "cannot decode %s\n", photo.c_str());
    return 1;
  }
  double decode_ms = ms_since(t);
  GpImage* image = reinterpret_cast<GpImage*>(bitmap);
  UINT w = 0, h = 0;
  GdipGetImageWidth(image, &w);
  GdipGetImageHeight(image, &h);
  // The fit rectangle: scaled down, aspect kept, centred.
  int dw = W, dh = int(int64_t(h) * W / w);
  if (dh > H) {
    dh = H;
    dw = int(int64_t(w) * H / h);
  }
  int dx = (W - dw) / 2, dy = (H - dh) / 2;
  std::printf("photo %ux%u decoded in %.0f ms; drawn into %dx%d at (%d, %d) of a %dx%d memory DC\n", w, h,
              decode_ms, dw, dh, dx, dy, W, H);

  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, W, H);
  HGDIOBJ old = SelectObject(dc, target);

  struct Mode {
    InterpolationMode mode;
    const char* name;
  };
  const Mode modes[] = {{InterpolationModeDefault, "default (area average)"},
                        {InterpolationModeLowQuality, "LowQuality"},
                        {InterpolationModeNearestNeighbor, "NearestNeighbor"},
                        {InterpolationModeHighQualityBilinear, "HighQualityBilinear"},
                        {InterpolationModeHighQualityBicubic, "HighQualityBicubic"}};
  double default_ms = -1;
  for (const Mode& m : modes) {
    std::vector<double> times;
    double first_ms = 0;
    for (int i = 0; i <= repeats; ++i) {
      // One Graphics per paint, as the programs do.
      auto start = Clock::now();
      GpGraphics* g = nullptr;
      GdipCreateFromHDC(dc, &g);
      GdipSetInterpolationMode(g, m.mode);
      Status s = GdipDrawImageRectRectI(g, image, dx, dy, dw, dh, 0, 0, int(w), int(h), UnitPixel, nullptr, nullptr,
                                        nullptr);
      GdipDeleteGraphics(g);
      double ms = ms_since(start);
      if (s != Ok) std::fprintf(stderr, "%s: status %d\n", m.name, int(s));
      // The first draw also builds the bitmap's cairo view and reduced copy.
      if (i > 0)
        times.push_back(ms);
      else
        first_ms = ms;
    }
    std::printf("  %-24s median %7.1f ms   best %7.1f ms   first %7.1f ms\n", m.name, median(times),
                *std::min_element(times.begin(), times.end()), first_ms);
    if (m.mode == InterpolationModeDefault) default_ms = median(times);
  }
  bench::aim("default draw into 1620 x 1080 (one frame's budget)", default_ms, 50, " ms");
  compare_with_full_pixels(dc, W, image, dx, dy, dw, dh, int(w), int(h));
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  GdipDisposeImage(image);
  GdiplusShutdown(token);

  // ImageMagick: the same picture to the same size. Its own decoding is kept
  // out by reading an uncompressed copy from its memory-mapped pixel cache.
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "bench_drawing";
  std::filesystem::create_directories(dir);
  std::string cache = (dir / "photo.mpc").string(), out = (dir / "out.mpc").string();
  std::string size = std::to_string(dw) + "x" + std::to_string(dh) + "!";
  if (time_command("convert '" + photo + "' '" + cache + "' 2>/dev/null") < 0) {
    std::printf("ImageMagick convert not available\n");
    return 0;
  }
  std::vector<double> im;
  for (int i = 0; i < std::min(repeats, 5); ++i)
    im.push_back(time_command("convert '" + cache + "' -resize " + size + " '" + out + "' 2>/dev/null"));
  std::vector<double> im_jpeg;
  for (int i = 0; i < std::min(repeats, 3); ++i)
    im_jpeg.push_back(time_command("convert '" + photo + "' -resize " + size + " '" + out + "' 2>/dev/null"));
  std::printf("  %-24s median %7.1f ms   (from its pixel cache, process start included)\n",
              "ImageMagick -resize", median(im));
  std::printf("  %-24s median %7.1f ms   (JPEG decoding included)\n", "ImageMagick -resize", median(im_jpeg));
  std::filesystem::remove_all(dir);
  return 0;
}
