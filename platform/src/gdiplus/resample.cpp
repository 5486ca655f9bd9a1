#include "gdiplus/resample.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "core/thread_pool.h"

namespace platform {
namespace {

constexpr int kWeightBits = 14;
constexpr int kMidShift = 7;  // bits dropped between the two passes

// The source pixels and their weights for each output index of one axis.
struct Taps {
  int max_count = 0;
  std::vector<int> first, count;
  std::vector<int32_t> weights;  // max_count per output index
};

double kernel_value(ResampleKernel k, double t) {
  t = std::fabs(t);
  if (k == ResampleKernel::Cubic) {
    // Catmull-Rom.
    if (t < 1) return 1.5 * t * t * t - 2.5 * t * t + 1;
    if (t < 2) return -0.5 * t * t * t + 2.5 * t * t - 4 * t + 2;
    return 0;
  }
  return t < 1 ? 1 - t : 0;  // tent
}

bool make_taps(double s0, double slen, int dlen, int o0, int on, int src_len, ResampleKernel kernel, Taps& taps) {
  double f = slen / dlen;
  int lo = std::clamp(int(std::floor(s0)), 0, src_len - 1);
  int hi = std::clamp(int(std::ceil(s0 + slen)), lo + 1, src_len);
  double scale = std::max(f, 1.0);
  double radius = (kernel == ResampleKernel::Cubic ? 2 : 1) * scale;
  taps.max_count = int(std::ceil(2 * radius)) + 3;
  taps.first.assign(on, 0);
  taps.count.assign(on, 0);
  taps.weights.assign(size_t(on) * taps.max_count, 0);
  std::vector<double> w;
  std::vector<int> idx;
  for (int n = 0; n < on; ++n) {
    int i = o0 + n;
    w.clear();
    idx.clear();
    auto add = [&](int j, double weight) {
      j = std::clamp(j, lo, hi - 1);
      if (!idx.empty() && idx.back() == j) {
        w.back() += weight;
      } else {
        idx.push_back(j);
        w.push_back(weight);
      }
    };
    if (kernel == ResampleKernel::Box && f >= 1) {
      double a = s0 + i * f, b = a + f;
      for (int j = int(std::floor(a)); j < int(std::ceil(b)); ++j) add(j, std::min(b, j + 1.0) - std::max(a, double(j)));
    } else {
      double c = s0 + (i + 0.5) * f;
      for (int j = int(std::floor(c - radius - 0.5)); j <= int(std::ceil(c + radius)); ++j)
        add(j, kernel_value(kernel == ResampleKernel::Box ? ResampleKernel::Tent : kernel, (j + 0.5 - c) / scale));
    }
    double sum = 0;
    for (double v : w) sum += v;
    if (sum == 0 || int(idx.size()) > taps.max_count) return false;
    int32_t* out = &taps.weights[size_t(n) * taps.max_count];
    int32_t total = 0, biggest = 0;
    for (size_t k = 0; k < w.size(); ++k) {
      out[k] = int32_t(std::lround(w[k] / sum * (1 << kWeightBits)));
      total += out[k];
      if (out[k] > out[biggest]) biggest = int32_t(k);
    }
    out[biggest] += (1 << kWeightBits) - total;  // the weights sum to exactly one
    taps.first[n] = idx.front();
    taps.count[n] = int(idx.size());
  }
  return true;
}

typedef int32_t Lanes __attribute__((vector_size(16)));
typedef uint8_t Bytes __attribute__((vector_size(4)));

// `n` values of `mid`: the first group of rows starts from the rounding
// bias, later ones add to what is there, the last drops the bits between
// the passes.
template <int N, bool First, bool Last>
inline __attribute__((always_inline)) void vertical_group(int32_t* __restrict mid, const uint8_t* const* rows,
                                                          const int32_t* w, int n) {
  const uint8_t* __restrict s0 = rows[0];
  const uint8_t* __restrict s1 = rows[N > 1 ? 1 : 0];
  const uint8_t* __restrict s2 = rows[N > 2 ? 2 : 0];
  const uint8_t* __restrict s3 = rows[N > 3 ? 3 : 0];
  const int32_t w0 = w[0], w1 = N > 1 ? w[1] : 0, w2 = N > 2 ? w[2] : 0, w3 = N > 3 ? w[3] : 0;
  for (int i = 0; i < n; ++i) {
    int32_t v = First ? 1 << (kMidShift - 1) : mid[i];
    v += w0 * s0[i];
    if constexpr (N > 1) v += w1 * s1[i];
    if constexpr (N > 2) v += w2 * s2[i];
    if constexpr (N > 3) v += w3 * s3[i];
    mid[i] = Last ? v >> kMidShift : v;
  }
}

// Rows [r0, r1) of the output; `mid` holds one row of the vertical pass.
// The loops are written to be vectorised, which needs more than -O2 allows.
__attribute__((optimize("O3"), target_clones("avx2", "default"))) void run_rows(const ResampleJob& job, const Taps& tx, const Taps& ty, int cx0, int cx1, int r0, int r1,
              int32_t* mid) {
  const int n = (cx1 - cx0) * 4;
  const PixelView& src = job.source;
  for (int r = r0; r < r1; ++r) {
    // The vertical pass reads up to four source rows at a time and writes
    // each value of `mid` once per group, not once per row.
    const int32_t* wy = &ty.weights[size_t(r) * ty.max_count];
    const uint8_t* rows[4];
    const int count = ty.count[r];
    for (int k0 = 0; k0 < count; k0 += 4) {
      const int group = std::min(4, count - k0);
      for (int k = 0; k < group; ++k) rows[k] = src.data + size_t(ty.first[r] + k0 + k) * src.stride + size_t(cx0) * 4;
      const bool first = k0 == 0, last = k0 + group == count;
      switch (group * 4 + first * 2 + last) {
#define PLATFORM_GROUP(N)                                                            \
  case N * 4 + 0: vertical_group<N, false, false>(mid, rows, wy + k0, n); break;    \
  case N * 4 + 1: vertical_group<N, false, true>(mid, rows, wy + k0, n); break;     \
  case N * 4 + 2: vertical_group<N, true, false>(mid, rows, wy + k0, n); break;     \
  case N * 4 + 3: vertical_group<N, true, true>(mid, rows, wy + k0, n); break;
        PLATFORM_GROUP(1)
        PLATFORM_GROUP(2)
        PLATFORM_GROUP(3)
        PLATFORM_GROUP(4)
#undef PLATFORM_GROUP
      }
    }

    uint8_t* out = job.out + size_t(r) * job.out_stride;
    constexpr int shift = 2 * kWeightBits - kMidShift;
    for (int x = 0; x < job.ow; ++x) {
      const int32_t* wx = &tx.weights[size_t(x) * tx.max_count];
      const int32_t* m = &mid[size_t(tx.first[x] - cx0) * 4];
      // The four channels of a pixel in one vector.
      Lanes c = {1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1), 1 << (shift - 1)};
      for (int k = 0; k < tx.count[x]; ++k, m += 4) {
        Lanes v;
        std::memcpy(&v, m, sizeof v);
        c += wx[k] * v;
      }
      c >>= shift;
      // Byte 3 is alpha; a premultiplied colour never exceeds it (the cubic's
      // overshoot could make it). Clamped in the vector, not lane by lane.
      const Lanes zero = {0, 0, 0, 0}, full = {255, 255, 255, 255};
      c = c > zero ? c : zero;
      Lanes a = __builtin_shufflevector(c, c, 3, 3, 3, 3);
      a = a < full ? a : full;
      c = c < a ? c : a;
      const Bytes px = __builtin_convertvector(c, Bytes);
      std::memcpy(out + 4 * x, &px, sizeof px);
    }
  }
}

}  // namespace

bool resample(const ResampleJob& job, ResampleKernel kernel) {
  const PixelView& s = job.source;
  if (!s.data || s.width <= 0 || s.height <= 0 || job.dw <= 0 || job.dh <= 0 || job.ow <= 0 || job.oh <= 0 ||
      !job.out)
    return false;
  if (!(job.sw > 0) || !(job.sh > 0) || job.sx < 0 || job.sy < 0 || job.sx + job.sw > s.width + 1e-9 ||
      job.sy + job.sh > s.height + 1e-9)
    return false;
  if (job.ox < 0 || job.oy < 0 || job.ox + job.ow > job.dw || job.oy + job.oh > job.dh) return false;
  try {
    Taps tx, ty;
    if (!make_taps(job.sx, job.sw, job.dw, job.ox, job.ow, s.width, kernel, tx) ||
        !make_taps(job.sy, job.sh, job.dh, job.oy, job.oh, s.height, kernel, ty))
      return false;
    int cx0 = tx.first.front(), cx1 = tx.first.back() + tx.count.back();
    for (int x = 0; x < job.ow; ++x) {
      cx0 = std::min(cx0, tx.first[x]);
      cx1 = std::max(cx1, tx.first[x] + tx.count[x]);
    }
    // Large jobs (a photograph on a screen) share the rows among a few
    // threads; every row is independent of the others.
    double work = double(cx1 - cx0) * job.oh * (double(ty.max_count) + 2);
    const int parts = work > 4e6 ? std::min(parallel_width(), job.oh) : 1;
    const size_t row = size_t(cx1 - cx0) * 4;
    std::vector<int32_t> mid(row * parts);
    run_parts(parts, [&](int t) {
      int r0 = int(int64_t(job.oh) * t / parts), r1 = int(int64_t(job.oh) * (t + 1) / parts);
      run_rows(job, tx, ty, cx0, cx1, r0, r1, mid.data() + row * t);
    });
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace platform
