// Pixel locks: a rectangle of the bitmap handed out in the asked format and
// taken back on unlock. A 32-bit ARGB lock is a view of the pixels themselves.
#include <cstring>
#include <new>

#include "gdiplus/bitmap.h"

using namespace Gdiplus;
using platform::gdiplus::live_bitmap;

namespace {

bool lockable(PixelFormat f) {
  return f == PixelFormat24bppRGB || f == PixelFormat32bppRGB || f == PixelFormat32bppARGB ||
         f == PixelFormat32bppPARGB;
}

// One row of canonical pixels into the lock's format. Padding is left alone.
void row_out(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
      for (int i = 0; i < n; ++i, src += 4, dst += 3) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2];
      break;
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, size_t(n) * 4);
      break;
    case PixelFormat32bppPARGB:
      for (int i = 0; i < n; ++i, src += 4, dst += 4) {
        unsigned a = src[3];
        dst[0] = uint8_t((src[0] * a + 127) / 255);
        dst[1] = uint8_t((src[1] * a + 127) / 255);
        dst[2] = uint8_t((src[2] * a + 127) / 255);
        dst[3] = uint8_t(a);
      }
      break;
  }
}

void row_in(const uint8_t* src, uint8_t* dst, int n, PixelFormat f) {
  switch (f) {
    case PixelFormat24bppRGB:
      for (int i = 0; i < n; ++i, src += 3, dst += 4) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
      break;
    case PixelFormat32bppRGB:
      for (int i = 0; i < n; ++i, src += 4, dst += 4) dst[0] = src[0], dst[1] = src[1], dst[2] = src[2], dst[3] = 255;
      break;
    case PixelFormat32bppARGB:
      std::memcpy(dst, src, size_t(n) * 4);
      break;
    case PixelFormat32bppPARGB:
      for (int i = 0; i < n; ++i, src += 4, dst += 4) {
        unsigned a = src[3];
        for (int c = 0; c < 3; ++c) {
          unsigned v = a ? (src[c] * 255 + a / 2) / a : 0;
          dst[c] = uint8_t(v > 255 ? 255 : v);
        }
        dst[3] = uint8_t(a);
      }
      break;
  }
}

// Takes one row back from a lock the caller read. Pixels still as they were
// handed out keep their own value: a reader must not change the image (a
// 24-bit lock has no alpha to give back, a premultiplied one rounds).
// Returns whether any pixel changed.
bool row_in_changed(const uint8_t* src, uint8_t* dst, int n, PixelFormat f, uint8_t* scratch) {
  const size_t size = GetPixelFormatSize(f) / 8;
  row_out(dst, scratch, n, f);
  if (std::memcmp(scratch, src, size * size_t(n)) == 0) return false;
  for (int i = 0; i < n; ++i, src += size, dst += 4, scratch += size)
    if (std::memcmp(scratch, src, size) != 0) row_in(src, dst, 1, f);
  return true;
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
  platform::gdiplus::sync_pixels(b);

  const int bytes_pp = GetPixelFormatSize(format) / 8;
  const bool user_buffer = (flags & ImageLockModeUserInputBuf) != 0;
  uint8_t* scan0;
  INT stride;
  std::unique_ptr<uint8_t[]> buffer;
  if (user_buffer) {
    if (!data->Scan0 || (data->Stride < 0 ? -int64_t(data->Stride) : int64_t(data->Stride)) < int64_t(r.Width) * bytes_pp)
      return InvalidParameter;
    scan0 = static_cast<uint8_t*>(data->Scan0);
    stride = data->Stride;
  } else if (format == PixelFormat32bppARGB) {
    scan0 = b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
    stride = b->width * 4;
  } else {
    stride = ((r.Width * bytes_pp) + 3) & ~3;
    buffer.reset(new (std::nothrow) uint8_t[size_t(stride) * r.Height]());
    if (!buffer) return OutOfMemory;
    scan0 = buffer.get();
  }
  const bool view = !user_buffer && format == PixelFormat32bppARGB;
  if ((flags & ImageLockModeRead) && !view) {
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
  const Rect& r = b->lock_rect;
  auto* scan0 = static_cast<uint8_t*>(b->lock_scan0);
  const bool view = scan0 == b->pixels + (size_t(r.Y) * b->width + r.X) * 4;
  bool written = (b->lock_flags & ImageLockModeWrite) != 0;
  std::unique_ptr<uint8_t[]> scratch;
  if (written && !view && (b->lock_flags & ImageLockModeRead))
    scratch.reset(new (std::nothrow) uint8_t[size_t(r.Width) * 4]);
  if (scratch) {
    bool changed = false;
    for (int y = 0; y < r.Height; ++y)
      changed |= row_in_changed(scan0 + ptrdiff_t(y) * b->lock_stride,
                                b->pixels + (size_t(r.Y + y) * b->width + r.X) * 4, r.Width, b->lock_format,
                                scratch.get());
    written = changed;
  } else if (written && !view) {
    for (int y = 0; y < r.Height; ++y)
      row_in(scan0 + ptrdiff_t(y) * b->lock_stride, b->pixels + (size_t(r.Y + y) * b->width + r.X) * 4, r.Width,
             b->lock_format);
  }
  // A view may have been written through even when locked for reading.
  if (written || view) platform::gdiplus::pixels_changed(b);
  // Alpha written into an image whose file had none is kept.
  if (written && !b->opaque && !IsAlphaPixelFormat(b->format)) b->format = PixelFormat32bppARGB;
  b->locked = false;
  b->lock_buffer.reset();
  b->lock_scan0 = nullptr;
  return Ok;
}
