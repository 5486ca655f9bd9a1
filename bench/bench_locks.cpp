// Pixel locks and per-pixel scans of a decoded 24-megapixel photograph against
// one plain copy of its 96 MB of pixels, in-process, interleaved:
//   a 24-bit read+write lock and unlock with no work between (the programs'
//   edit of the pixels costs this on top of their own loop);
//   the other lock formats, read-only and read+write;
//   the opaqueness scan of the pixels.
//
//   bench_locks [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>


#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "codecs/codec.h"

#include "bench_support.h"

using namespace Gdiplus;
using bench::aim;
using bench::kRuns;

namespace {

bool lock_unlock(GpBitmap* b, UINT flags, PixelFormat f) {
  BitmapData d{};
  if (GdipBitmapLockBits(b, nullptr, flags, f, &d) != Ok) return false;
  // Read one byte so that the lock is not optimised into nothing.
  volatile uint8_t sink = static_cast<uint8_t*>(d.Scan0)[0];
  (void)sink;
  return GdipBitmapUnlockBits(b, &d) == Ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path big = bench::corpus_big_jpg(argc, argv);
  if (big.empty()) return 2;
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  if (GdiplusStartup(&token, &input, nullptr) != Ok) return 1;
  GpBitmap* b = nullptr;
  if (GdipCreateBitmapFromFile(platform::to_utf16(big.string()).c_str(), &b) != Ok) return 1;
  UINT w = 0, h = 0;
  GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w);
  GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h);
  const size_t bytes = size_t(w) * h * 4;

  // The anchor: one copy of the pixels into memory already touched.
  std::vector<uint8_t> from(bytes, 1), to(bytes, 2);
  auto copy = [&] {
    std::memcpy(to.data(), from.data(), bytes);
    volatile uint8_t sink = to[bytes / 2];
    (void)sink;
    return true;
  };
  // The opaqueness scan of the bitmap's own pixels (its copy in `from`).
  BitmapData d{};
  if (GdipBitmapLockBits(b, nullptr, ImageLockModeRead, PixelFormat32bppARGB, &d) != Ok) return 1;
  for (UINT y = 0; y < h; ++y)
    std::memcpy(from.data() + size_t(y) * w * 4, static_cast<uint8_t*>(d.Scan0) + ptrdiff_t(y) * d.Stride, w * 4);
  GdipBitmapUnlockBits(b, &d);
  bool opaque = false;
  auto scan = [&] {
    opaque = platform::codecs::all_opaque(from.data(), size_t(w) * h);
    return true;
  };

  const UINT rw = ImageLockModeRead | ImageLockModeWrite;
  struct Row {
    const char* what;
    std::function<bool()> step;
  };
  std::vector<Row> rows = {
      {"one copy of the pixels (anchor)", copy},
      {"24-bit read+write lock, unlock", [&] { return lock_unlock(b, rw, PixelFormat24bppRGB); }},
      {"24-bit read lock, unlock", [&] { return lock_unlock(b, ImageLockModeRead, PixelFormat24bppRGB); }},
      {"32-bit ARGB read+write lock, unlock", [&] { return lock_unlock(b, rw, PixelFormat32bppARGB); }},
      {"32-bit ARGB read lock, unlock", [&] { return lock_unlock(b, ImageLockModeRead, PixelFormat32bppARGB); }},
      {"32-bit RGB read+write lock, unlock", [&] { return lock_unlock(b, rw, PixelFormat32bppRGB); }},
      {"32-bit PARGB read+write lock, unlock", [&] { return lock_unlock(b, rw, PixelFormat32bppPARGB); }},
      {"opaqueness scan", scan},
  };
  std::vector<std::function<bool()>> steps;
  for (auto& r : rows) steps.push_back(r.step);
  auto t = bench::interleaved_ms(steps, 2 * kRuns);
  if (t[0] < 0) return 1;
  std::printf("%s: %u x %u (%.1f MiB of pixels), medians of %d interleaved runs\n", big.c_str(), w, h,
              bytes / 1048576.0, 2 * kRuns);
  for (size_t i = 0; i < rows.size(); ++i)
    std::printf("  %-40s %8.2f ms  %6.2fx the copy\n", rows[i].what, t[i], t[i] / t[0]);
  bool all = aim("24-bit read+write lock + unlock / one copy", t[1] / t[0], 2.0);
  all &= aim("32-bit ARGB read lock + unlock / one copy", t[4] / t[0], 0.05);
  // Premultiplying out and comparing back are two passes of arithmetic over the pixels.
  all &= aim("32-bit PARGB read+write lock + unlock / one copy", t[6] / t[0], 2.0);
  all &= aim("opaqueness scan / one copy", t[7] / t[0], 0.6);
  if (!opaque) std::printf("(the photograph was not found opaque)\n");
  GdipDisposeImage(reinterpret_cast<GpImage*>(b));
  GdiplusShutdown(token);
  std::printf(all ? "all aims hold\n" : "some aims missed\n");
  return 0;
}
