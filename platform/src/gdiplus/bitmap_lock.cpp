// Pixel locks: a rectangle of the bitmap handed out in the asked format and
// taken back on unlock. A lock in the bitmap's own layout (32-bit ARGB, and
// 32-bit RGB of an opaque bitmap) is a view of the pixels themselves; any
// other fills a buffer of its own, never cleared first, with the pixels as
// they are, so that a lock for writing alone gives back what it left alone.
// A lock for reading alone changes nothing on unlock.
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

#include "gdiplus/bitmap.h"

using namespace Gdiplus;
using platform::gdiplus::live_bitmap;

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel words are read as B | G << 8 | R << 16 | A << 24");

constexpr uint32_t kAlpha = 0xFF000000u;

uint32_t load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

bool lockable(PixelFormat f) {
  return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
         f == PixelFormat32bppPARGB;
}

// Four canonical pixels as the three words of their 24-bit form.
void pack24(const uint8_t* src, uint32_t out[3]) {
  const uint32_t p0 = load32(src), p1 = load32(src + 4), p2 = load32(src + 8), p3 = load32(src + 12);
  out[0] = (p0 & 0xFFFFFFu) | (p1 << 24);
  out[1] = ((p1 >> 8) & 0xFFFFu) | (p2 << 16);
  out[2] = ((p2 >> 16) & 0xFFu) | (p3 << 8);
}

// x * a / 255, rounded to nearest, for x and a bytes (exact for all of them).
inline uint8_t scale(unsigned x, unsigned a) {
  const unsigned t = x * a + 128;
  return uint8_t((t + (t >> 8)) >> 8);
}

// One row of canonical pixels into the lock's format. Padding is left alone.
void row_out(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB: {
      int i = 0;
      // Long rows go straight to memory past the cache (a lock's buffer is
      // written once, read by the caller later), once the output is aligned.
#ifdef __SSE2__
      if (n >= 256) {
        for (; i < n && (reinterpret_cast<uintptr_t>(dst) & 15) != 0; ++i, src += 4, dst += 3)
          dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
        for (; i + 16 <= n; i += 16, src += 64, dst += 48) {
          alignas(16) uint32_t w[12];
          pack24(src, w);
          pack24(src + 16, w + 3);
          pack24(src + 32, w + 6);
          pack24(src + 48, w + 9);
          for (int k = 0; k < 3; ++k)
            _mm_stream_si128(reinterpret_cast<__m128i*>(dst) + k, _mm_load_si128(reinterpret_cast<const __m128i*>(w) + k));
        }
        _mm_sfence();
      }
#endif
      for (; i + 4 <= n; i += 4, src += 16, dst += 12) {
        uint32_t w[3];
        pack24(src, w);
        std::memcpy(dst, w, 12);
      }
      for (; i < n; ++i, src += 4, dst += 3) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
      break;
    }
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, size_t(n) * 4);
      break;
    case PixelFormat32bppPARGB:
      for (int i = 0; i < n; ++i, src += 4, dst += 4) {
        const unsigned a = src[3];
        dst[0] = scale(src[0], a);
        dst[1] = scale(src[1], a);
        dst[2] = scale(src[2], a);
        dst[3] = uint8_t(a);
      }
      break;
  }
}

// One pixel of the lock's format back into canonical form.
void pixel_in(const uint8_t* src, uint8_t* dst, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
      dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
      break;
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, 4);
      break;
    case PixelFormat32bppPARGB: {
      const unsigned a = src[3];
      for (int c = 0; c < 3; ++c) {
        unsigned v = a ? (src[c] * 255 + a / 2) / a : 0;
        dst[c] = uint8_t(v > 255 ? 255 : v);
      }
      dst[3] = uint8_t(a);
      break;
    }
  }
}

// Takes one row back. Pixels still as they were handed out keep their own
// value: a reader must not change the image (a 24-bit lock has no alpha to
// give back, a premultiplied one rounds). Returns whether any pixel changed.
bool row_in(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  bool changed = false;
  int i = 0;
  if (f == PixelFormat24bppRGB) {
    // Whole groups of four compared as words: a row given back unchanged is
    // only read.
    for (; i + 4 <= n; i += 4, src += 12, dst += 16) {
      uint32_t was[3], now[3];
      pack24(dst, was);
      std::memcpy(now, src, 12);
      if (((was[0] ^ now[0]) | (was[1] ^ now[1]) | (was[2] ^ now[2])) == 0) continue;
      changed = true;
      for (int k = 0; k < 4; ++k)
        if (std::memcmp(src + 3 * k, dst + 4 * k, 3) != 0) pixel_in(src + 3 * k, dst + 4 * k, f);
    }
  } else if (f == PixelFormat32bppPARGB) {
    for (; i + 8 <= n; i += 8, src += 32, dst += 32) {
      uint8_t was[32];
      row_out(dst, was, 8, f);
      if (std::memcmp(was, src, 32) == 0) continue;
      for (int k = 0; k < 8; ++k)
        if (std::memcmp(was + 4 * k, src + 4 * k, 4) != 0) {
          changed = true;
          pixel_in(src + 4 * k, dst + 4 * k, f);
        }
    }
  } else if (f == PixelFormat32bppARGB || f == PixelFormat32bppRGB) {
    for (; i + 8 <= n; i += 8, src += 32, dst += 32) {
      if (std::memcmp(src, dst, 32) == 0) continue;
      for (int k = 0; k < 8; ++k) {
        if (std::memcmp(src + 4 * k, dst + 4 * k, 4) == 0) continue;
        // 32-bit RGB's fourth byte is no alpha: a pixel whose colour stayed keeps its own.
        if (f == PixelFormat32bppRGB && std::memcmp(src + 4 * k, dst + 4 * k, 3) == 0) continue;
        changed = true;
        pixel_in(src + 4 * k, dst + 4 * k, f);
      }
    }
  }
  const size_t size = GetPixelFormatSize(f) / 8;
  for (; i < n; ++i, src += size, dst += 4) {
    uint8_t was[4];
    row_out(dst, was, 1, f);
    if (std::memcmp(was, src, size) == 0) continue;
    if (f == PixelFormat32bppRGB && std::memcmp(was, src, 3) == 0) continue;
    changed = true;
    pixel_in(src, dst, f);
  }
  return changed;
}

// After a 32-bit RGB view was written: its fourth byte is no alpha.
void make_opaque(uint8_t* row, int n) {
  for (int i = 0; i < n; ++i) store32(row + 4 * size_t(i), load32(row + 4 * size_t(i)) | kAlpha);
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
  if (user_buffer) {
    if (!data->Scan0 || (data->Stride < 0 ? -int64_t(data->Stride) : int64_t(data->Stride)) < int64_t(r.Width) * bytes_pp)
      return InvalidParameter;
    scan0 = static_cast<uint8_t*>(data->Scan0);
    stride = data->Stride;
  } else if (view) {
    scan0 = b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
    stride = b->width * 4;
  } else {
    stride = ((r.Width * bytes_pp) + 3) & ~3;
    buffer = platform::codecs::allocate_bytes(size_t(stride) * r.Height);
    if (!buffer) return OutOfMemory;
    scan0 = buffer.get();
  }
  // A buffer of ours always shows the pixels, even for writing alone; the
  // caller's gets them only when asked to read.
  if (!view && (!user_buffer || (flags & ImageLockModeRead))) {
    for (int y = 0; y < r.Height; ++y)
      row_out(b->pixels + (size_t(r.Y + y) * b->width + r.X) * 4, scan0 + ptrdiff_t(y) * stride, r.Width, format);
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
  const bool user_buffer = (b->lock_flags & ImageLockModeUserInputBuf) != 0;
  const bool view = !user_buffer && scan0 == b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
  bool changed = false;
  if (b->lock_flags & ImageLockModeWrite) {
    if (view) {
      // Written in place: what changed is not known, only where.
      if (b->lock_format == PixelFormat32bppRGB)
        for (int y = 0; y < r.Height; ++y) make_opaque(scan0 + ptrdiff_t(y) * b->lock_stride, r.Width);
      changed = true;
    } else if (user_buffer && !(b->lock_flags & ImageLockModeRead)) {
      // The caller's pixels, not compared with ours: each one is taken.
      const size_t size = GetPixelFormatSize(b->lock_format) / 8;
      for (int y = 0; y < r.Height; ++y) {
        const uint8_t* src = scan0 + ptrdiff_t(y) * b->lock_stride;
        uint8_t* dst = b->pixels + (size_t(r.Y + y) * b->width + r.X) * 4;
        for (int x = 0; x < r.Width; ++x) pixel_in(src + x * size, dst + 4 * size_t(x), b->lock_format);
      }
      changed = true;
    } else {
      for (int y = 0; y < r.Height; ++y)
        changed |= row_in(scan0 + ptrdiff_t(y) * b->lock_stride, b->pixels + (size_t(r.Y + y) * b->width + r.X) * 4,
                          r.Width, b->lock_format);
    }
  }
  if (changed) {
    platform::gdiplus::pixels_changed_in(b, r);
    // Alpha written into an image whose file had none is kept.
    if (!b->opaque && !IsAlphaPixelFormat(b->format)) b->format = PixelFormat32bppARGB;
  }
  b->locked = false;
  b->lock_buffer.reset();
  b->lock_scan0 = nullptr;
  return Ok;
}
