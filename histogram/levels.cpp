#include "levels.h"

#include <algorithm>
#include <vector>

#include <platform/parallel.h>

namespace histogram {

namespace {

uint8_t* row_of(const Gdiplus::BitmapData& pixels, UINT y) {
  return static_cast<uint8_t*>(pixels.Scan0) + static_cast<ptrdiff_t>(y) * pixels.Stride;
}

int bytes_per_pixel(const Gdiplus::BitmapData& pixels) { return pixels.PixelFormat == PixelFormat24bppRGB ? 3 : 4; }

// Below this many pixels waking the workers costs more than the loop.
constexpr uint64_t kWorthSplitting = 1 << 18;

// Rows [0, height) in bands over the process's workers, rows(lo, hi, part)
// once for each band.
template <typename Rows>
void in_bands(const Gdiplus::BitmapData& pixels, Rows&& rows) {
  const UINT h = pixels.Height;
  int parts = 1;
  if (uint64_t{pixels.Width} * h >= kWorthSplitting) parts = static_cast<int>(std::min<UINT>(platform::parallel_width(), h));
  if (parts <= 1) return rows(0u, h, 0);
  platform::run_parts(parts, [&](int t) {
    rows(static_cast<UINT>(uint64_t{h} * t / parts), static_cast<UINT>(uint64_t{h} * (t + 1) / parts), t);
  });
}

// Neighbouring pixels of a photograph mostly share their levels, and each
// increment of a counter waits for the one before it; four sets of counters,
// taken in turn pixel by pixel, let four increments run at once.
constexpr int kSets = 4;

template <int kBytes, bool kWeighted>
void count_rows(const Gdiplus::BitmapData& pixels, UINT lo, UINT hi, Histograms& h) {
  struct Set {
    int32_t brightness[256], blue[256], green[256], red[256];
  };
  Set sets[kSets] = {};
  const UINT w = pixels.Width, whole = w / kSets * kSets;
  auto count = [&](Set& s, const uint8_t* p) {
    ++s.brightness[brightness(p[0], p[1], p[2], kWeighted)];
    ++s.blue[p[0]];
    ++s.green[p[1]];
    ++s.red[p[2]];
  };
  for (UINT y = lo; y < hi; ++y) {
    const uint8_t* p = row_of(pixels, y);
    UINT x = 0;
    for (; x < whole; x += kSets, p += kSets * kBytes)
      for (int k = 0; k < kSets; ++k) count(sets[k], p + k * kBytes);
    for (; x < w; ++x, p += kBytes) count(sets[0], p);
  }
  for (const Set& s : sets)
    for (int i = 0; i < 256; ++i) {
      h.brightness[i] += s.brightness[i];
      h.blue[i] += s.blue[i];
      h.green[i] += s.green[i];
      h.red[i] += s.red[i];
    }
}

template <int kBytes>
void count_rows(const Gdiplus::BitmapData& pixels, UINT lo, UINT hi, bool weighted, Histograms& h) {
  if (weighted)
    count_rows<kBytes, true>(pixels, lo, hi, h);
  else
    count_rows<kBytes, false>(pixels, lo, hi, h);
}

// Written for the vectoriser (indexed, one row not aliasing another); the
// AVX2 build of it, where the processor has AVX2, does a row in a third of the time.
template <int kBytes>
__attribute__((always_inline)) inline void grey_rows(const Gdiplus::BitmapData& pixels, UINT lo, UINT hi,
                                                      bool weighted) {
  const size_t w = pixels.Width;
  for (UINT y = lo; y < hi; ++y) {
    uint8_t* __restrict p = row_of(pixels, y);
    for (size_t x = 0; x < w; ++x) {
      const uint8_t v = brightness(p[kBytes * x], p[kBytes * x + 1], p[kBytes * x + 2], weighted);
      p[kBytes * x] = v;
      p[kBytes * x + 1] = v;
      p[kBytes * x + 2] = v;
    }
  }
}

// One clone set per pixel size: clang multiversions no function templates.
__attribute__((target_clones("avx2", "default"))) void grey_rows_3(const Gdiplus::BitmapData& pixels, UINT lo,
                                                                   UINT hi, bool weighted) {
  grey_rows<3>(pixels, lo, hi, weighted);
}
__attribute__((target_clones("avx2", "default"))) void grey_rows_4(const Gdiplus::BitmapData& pixels, UINT lo,
                                                                   UINT hi, bool weighted) {
  grey_rows<4>(pixels, lo, hi, weighted);
}

}  // namespace

uint8_t brightness(uint8_t blue, uint8_t green, uint8_t red, bool weighted) {
  if (weighted) return static_cast<uint8_t>((30u * red + 59u * green + 11u * blue) / 100u);
  return static_cast<uint8_t>((unsigned{blue} + green + red) / 3u);
}

Histograms count_levels(const Gdiplus::BitmapData& pixels, bool weighted) {
  // Each band counts into its own arrays: no two threads share a counter.
  std::vector<Histograms> bands(static_cast<size_t>(std::max(platform::parallel_width(), 1)));
  const bool packed = bytes_per_pixel(pixels) == 3;
  in_bands(pixels, [&](UINT lo, UINT hi, int t) {
    if (packed)
      count_rows<3>(pixels, lo, hi, weighted, bands[t]);
    else
      count_rows<4>(pixels, lo, hi, weighted, bands[t]);
  });
  Histograms h = bands[0];
  for (size_t t = 1; t < bands.size(); ++t)
    for (int i = 0; i < 256; ++i) {
      h.brightness[i] += bands[t].brightness[i];
      h.red[i] += bands[t].red[i];
      h.green[i] += bands[t].green[i];
      h.blue[i] += bands[t].blue[i];
    }
  return h;
}

int32_t largest_count(const LevelCounts& counts) {
  int32_t largest = 0;
  for (int32_t c : counts)
    if (c > largest) largest = c;
  return largest;
}

int bar_length(int32_t count, int32_t largest) {
  if (largest <= 0) return 0;
  return static_cast<int>(int64_t{count} * 100 / largest);
}

void convert_to_grey(Gdiplus::BitmapData& pixels, bool weighted) {
  const bool packed = bytes_per_pixel(pixels) == 3;
  in_bands(pixels, [&](UINT lo, UINT hi, int) {
    if (packed)
      grey_rows_3(pixels, lo, hi, weighted);
    else
      grey_rows_4(pixels, lo, hi, weighted);
  });
}

}  // namespace histogram
