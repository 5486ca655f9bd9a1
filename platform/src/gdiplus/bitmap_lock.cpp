// Pixel locks: a rectangle of the bitmap handed out in the asked format and
// taken back on unlock. A lock in the bitmap's own layout (32-bit ARGB, and
// 32-bit RGB of an opaque bitmap) is a view of the pixels themselves; any
// other fills a buffer of its own, never cleared first, with the pixels as
// they are, so that a lock for writing alone gives back what it left alone.
// A lock for reading alone changes nothing on unlock.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "core/thread_pool.h"
#include "gdiplus/bitmap.h"
#include "gdiplus/pixel_convert.h"

using namespace Gdiplus;
using platform::gdiplus::live_bitmap;
namespace pixels = platform::pixels;

namespace {

bool lockable(PixelFormat f) {
  return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
         f == PixelFormat32bppPARGB;
}

// One row of canonical pixels into the lock's format. Padding is left alone.
void row_out(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
      pixels::to_bgr(src, dst, size_t(n));
      break;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, size_t(n) * 4);
      break;
    case PixelFormat32bppPARGB:
      pixels::premultiply(src, dst, size_t(n));
      break;
  }
}

// One row of the lock's format taken as it is (a writer's own buffer).
void row_in_all(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
      pixels::from_bgr(src, dst, size_t(n));
      break;
    case PixelFormat32bppRGB:
      std::memcpy(dst, src, size_t(n) * 4);
      pixels::make_opaque(dst, size_t(n));
      break;
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, size_t(n) * 4);
      break;
    case PixelFormat32bppPARGB:
      for (int i = 0; i < n; ++i) pixels::unpremultiply_pixel(src + 4 * size_t(i), dst + 4 * size_t(i));
      break;
  }
}

// Takes one row back. Pixels still as they were handed out keep their own
// value: a reader must not change the image (a 24-bit lock has no alpha to
// give back, a premultiplied one rounds). Returns whether any pixel changed.
bool row_in(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
      return pixels::take_bgr(src, dst, size_t(n));
    case PixelFormat32bppPARGB:
      return pixels::take_premultiplied(src, dst, size_t(n));
    default:
      break;
  }
  bool changed = false;
  for (int i = 0; i < n; i += 8, src += 32, dst += 32) {
    const int m = n - i < 8 ? n - i : 8;
    if (std::memcmp(src, dst, size_t(m) * 4) == 0) continue;
    for (int k = 0; k < m; ++k) {
      const uint8_t* s = src + 4 * k;
      uint8_t* d = dst + 4 * k;
      if (std::memcmp(s, d, 4) == 0) continue;
      // 32-bit RGB's fourth byte is no alpha: a pixel whose colour stayed keeps its own.
      if (f == PixelFormat32bppRGB) {
        if (std::memcmp(s, d, 3) == 0) continue;
        d[0] = s[0], d[1] = s[1], d[2] = s[2], d[3] = 255;
      } else {
        std::memcpy(d, s, 4);
      }
      changed = true;
    }
  }
  return changed;
}

// Whether a 24-bit lock of `r` can pack the pixels where they are: a lock
// for writing (a reader's lock must leave the pixels as they were, whatever
// it does to what it was handed), the bitmap's own memory, all of it opaque
// (so the alpha packing drops is 255 everywhere and widening restores it),
// whole rows, nothing drawing into it. It needs no buffer of three quarters
// of the picture, touched afresh.
bool packs_in_place(const GpBitmap* b, const Rect& r, PixelFormat format, UINT flags) {
  return format == PixelFormat24bppRGB && (flags & ImageLockModeWrite) && !(flags & ImageLockModeUserInputBuf) &&
         b->opaque && b->owned && b->pixels == b->owned.get() && b->draw_depth == 0 && r.X == 0 &&
         r.Width == b->width;
}

// Rows [lo, hi) handed to `rows` in parts over the process's workers when
// there are enough of them to be worth it; rows(lo, hi) of one part at a time.
template <typename Rows>
void split_rows(int lo, int hi, size_t row_bytes, Rows&& rows) {
  constexpr size_t kWorthSplitting = size_t(1) << 20;
  const int n = hi - lo;
  int parts = std::min(platform::parallel_width(), n);
  if (parts <= 1 || size_t(n) * row_bytes < kWorthSplitting) return rows(lo, hi);
  platform::run_parts(parts, [&](int t) { rows(lo + int(int64_t(n) * t / parts), lo + int(int64_t(n) * (t + 1) / parts)); });
}

// Packs whole rows of `pixels` (width w) to triples at `stride` in the same
// memory. Row y lands at or before where it was read, so one row at a time
// forward is safe; rows whose packed place lies wholly within rows already
// read go together, in parallel: each such wave is a third longer than the rows before it.
void pack_in_place(uint8_t* pixels, int w, int h, INT stride) {
  const int64_t wide = int64_t(w) * 4, narrow = int64_t(w) * 3;
  auto rows = [&](int lo, int hi) {
    for (int y = lo; y < hi; ++y) pixels::to_bgr(pixels + y * wide, pixels + y * int64_t(stride), size_t(w));
  };
  constexpr int kWave = 16;
  for (int lo = 0; lo < h;) {
    const int hi = int(std::min<int64_t>(h, lo > 0 ? (lo * wide - narrow) / stride + 1 : 0));
    if (hi - lo < kWave) {
      rows(lo, lo + 1);
      ++lo;
    } else {
      split_rows(lo, hi, size_t(wide), rows);
      lo = hi;
    }
  }
}

// The reverse, from the last row: a wave of rows widens together once every
// row packed after them is done (none of them lands on triples still unread).
void widen_in_place(uint8_t* pixels, int w, int h, INT stride) {
  const int64_t wide = int64_t(w) * 4, narrow = int64_t(w) * 3;
  auto rows = [&](int lo, int hi) {
    for (int y = hi; y-- > lo;) pixels::from_bgr(pixels + y * int64_t(stride), pixels + y * wide, size_t(w));
  };
  constexpr int kWave = 16;
  for (int hi = h; hi > 0;) {
    const int lo = int(((hi - 1) * int64_t(stride) + narrow + wide - 1) / wide);
    if (hi - lo < kWave) {
      rows(hi - 1, hi);
      --hi;
    } else {
      split_rows(lo, hi, size_t(wide), rows);
      hi = lo;
    }
  }
}

}  // namespace

GpStatus WINAPI GdipBitmapLockBits(GpBitmap* bitmap, const Rect* rect, UINT flags, PixelFormat format,
                                  BitmapData* data) {
  GpBitmap* b = live_bitmap(bitmap);
  if (!b || !data) return InvalidParameter;
  if (b->locked) return WrongState;
  if (!lockable(format)) return InvalidParameter;
  if (!(flags & (ImageLockModeRead | ImageLockModeWrite))) return InvalidParameter;
  Rect r = rect ? *rect : Rect(0, 0, b->width, b->height);
  if (r.X < 0 || r.Y < 0 || r.Width <= 0 || r.Height <= 0 || r.Width > b->width - r.X || r.Height > b->height - r.Y)
    return InvalidParameter;
  if (Status s = platform::gdiplus::sync_pixels(b); s != Ok) return s;

  const int bytes_pp = GetPixelFormatSize(format) / 8;
  const bool user_buffer = (flags & ImageLockModeUserInputBuf) != 0;
  uint8_t* scan0;
  INT stride;
  platform::codecs::PixelBuffer buffer;
  const bool view =
      !user_buffer && (format == PixelFormat32bppARGB || (format == PixelFormat32bppRGB && b->opaque));
  const bool in_place = packs_in_place(b, r, format, flags);
  uint8_t* const first = b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
  if (user_buffer) {
    if (!data->Scan0 || (data->Stride < 0 ? -int64_t(data->Stride) : int64_t(data->Stride)) < int64_t(r.Width) * bytes_pp)
      return InvalidParameter;
    scan0 = static_cast<uint8_t*>(data->Scan0);
    stride = data->Stride;
  } else if (view) {
    scan0 = first;
    stride = b->width * 4;
  } else {
    stride = ((r.Width * bytes_pp) + 3) & ~3;
    if (in_place) {
      scan0 = first;
    } else {
      buffer = platform::codecs::allocate_bytes(size_t(stride) * r.Height);
      if (!buffer) return OutOfMemory;
      scan0 = buffer.get();
    }
  }
  // A buffer of ours always shows the pixels, even for writing alone; the
  // caller's gets them only when asked to read.
  if (in_place) {
    pack_in_place(first, r.Width, r.Height, stride);
  } else if (!view && (!user_buffer || (flags & ImageLockModeRead))) {
    split_rows(0, r.Height, size_t(r.Width) * 4, [&](int lo, int hi) {
      for (int y = lo; y < hi; ++y)
        row_out(first + size_t(y) * b->width * 4, scan0 + ptrdiff_t(y) * stride, r.Width, format);
    });
  }
  b->locked = true;
  b->lock_rect = r;
  b->lock_flags = flags;
  b->lock_format = format;
  b->lock_buffer = std::move(buffer);
  b->lock_scan0 = scan0;
  b->lock_stride = stride;
  data->Width = UINT(r.Width);
  data->Height = UINT(r.Height);
  data->Stride = stride;
  data->PixelFormat = format;
  data->Scan0 = scan0;
  data->Reserved = 0;
  return Ok;
}

GpStatus WINAPI GdipBitmapUnlockBits(GpBitmap* bitmap, BitmapData* data) {
  GpBitmap* b = live_bitmap(bitmap);
  if (!b || !data) return InvalidParameter;
  if (!b->locked) return WrongState;
  const Rect r = b->lock_rect;
  auto* scan0 = static_cast<uint8_t*>(b->lock_scan0);
  const PixelFormat f = b->lock_format;
  const INT stride = b->lock_stride;
  const bool user_buffer = (b->lock_flags & ImageLockModeUserInputBuf) != 0;
  uint8_t* const first = b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
  const bool in_place = platform::gdiplus::pixels_packed_by_lock(b);
  const bool view = !user_buffer && !in_place && scan0 == first;
  const bool write = (b->lock_flags & ImageLockModeWrite) != 0;
  bool changed = false;
  // Widened triples, and a 32-bit RGB view made opaque, leave only opaque pixels.
  bool opaque_now = false;
  if (in_place) {
    // What a writer changed is not known, only where.
    widen_in_place(first, r.Width, r.Height, stride);
    changed = write;
    opaque_now = true;
  } else if (write) {
    if (view) {
      // Written in place: what changed is not known, only where.
      opaque_now = f == PixelFormat32bppRGB;
      if (f == PixelFormat32bppRGB)
        split_rows(0, r.Height, size_t(r.Width) * 4, [&](int lo, int hi) {
          for (int y = lo; y < hi; ++y) pixels::make_opaque(first + size_t(y) * b->width * 4, size_t(r.Width));
        });
      changed = true;
    } else if (user_buffer && !(b->lock_flags & ImageLockModeRead)) {
      // The caller's pixels, not compared with ours: each one is taken.
      split_rows(0, r.Height, size_t(r.Width) * 4, [&](int lo, int hi) {
        for (int y = lo; y < hi; ++y)
          row_in_all(scan0 + ptrdiff_t(y) * stride, first + size_t(y) * b->width * 4, r.Width, f);
      });
      changed = true;
    } else {
      std::atomic<bool> any{false};
      split_rows(0, r.Height, size_t(r.Width) * 4, [&](int lo, int hi) {
        bool part = false;
        for (int y = lo; y < hi; ++y)
          part |= row_in(scan0 + ptrdiff_t(y) * stride, first + size_t(y) * b->width * 4, r.Width, f);
        if (part) any.store(true, std::memory_order_relaxed);
      });
      changed = any.load();
    }
  }
  if (changed) {
    platform::gdiplus::pixels_changed_in(b, r, opaque_now);
    // Alpha written into an image whose file had none is kept.
    if (!b->opaque && !IsAlphaPixelFormat(b->format)) b->format = PixelFormat32bppARGB;
  }
  b->locked = false;
  b->lock_buffer.reset();
  b->lock_scan0 = nullptr;
  return Ok;
}
