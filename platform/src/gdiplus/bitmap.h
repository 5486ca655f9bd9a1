// Inside of an image. Every image is a bitmap: its pixels in one canonical
// form (B, G, R, A bytes, not premultiplied, rows of 4 x width bytes), the
// pixel format and raw format its decoder reported, resolution and metadata.
#pragma once

#include <cairo.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <time.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <platform/gdiplus_imaging.h>

#include "codecs/codec.h"
#include "gdiplus/bitmap_surface.h"

struct GpImage {
  int width = 0, height = 0;
  platform::codecs::PixelBuffer owned;  // null when the pixels are the caller's
  uint8_t* pixels = nullptr;
  Gdiplus::PixelFormat format = PixelFormat32bppARGB;
  GUID raw_format = ImageFormatMemoryBMP;
  float dpi_x = 96, dpi_y = 96;
  std::vector<platform::codecs::Property> properties;
  platform::codecs::MetadataBlocks blocks;
  bool opaque = true;  // every alpha is 255

  // The image as decoded: its resolution and items and, when it came from a
  // file, that file as it was then. While the pixels and resolution are as
  // decoded, a save in the file's format copies the file's bytes and writes
  // only the metadata that changed.
  struct Source {
    std::string path;  // absolute; empty when not decoded from a file
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    float dpi_x = 96, dpi_y = 96;
    std::vector<platform::codecs::Property> properties;
  };
  std::shared_ptr<const Source> source;
  bool pixels_touched = false;           // written, locked for writing or drawn on

  // Loaded only to be shown: until something reads the pixels, `pixels` is
  // null and `screen` shows the picture decoded smaller (premultiplied
  // ARGB32); sync_pixels decodes the full pixels from `screen_file`, the
  // file kept open since (so a rename or delete cannot take it away).
  cairo_surface_t* screen = nullptr;
  double screen_scale = 1;  // its pixels per pixel of the picture
  int screen_file = -1;

  // Cairo views (see bitmap_surface.h).
  cairo_surface_t* wrap = nullptr;     // the pixels themselves, while opaque
  cairo_surface_t* premul = nullptr;   // premultiplied copy, while valid
  cairo_surface_t* drawing = nullptr;  // what Graphics draws into
  platform::codecs::PixelBuffer drawing_memory;  // its pixels, when they were ours
  int draw_depth = 0;
  // A reduced copy for strong downscales, premultiplied, 1 / 2^reduced_level
  // of each side (see bitmap_paint_source): made by the second draw that
  // needs that level, so a picture drawn once has none.
  cairo_surface_t* reduced = nullptr;
  int reduced_level = 0;
  int reduced_wanted = 0;  // the level the last such draw needed

  // The open pixel lock, if any.
  bool locked = false;
  Gdiplus::Rect lock_rect;
  UINT lock_flags = 0;
  Gdiplus::PixelFormat lock_format = 0;
  platform::codecs::PixelBuffer lock_buffer;  // null when the lock views the pixels
  void* lock_scan0 = nullptr;
  INT lock_stride = 0;

  ~GpImage();
};
struct GpBitmap : GpImage {};

namespace platform::gdiplus {

// The live image behind a pointer of the flat functions, or null.
GpBitmap* live_bitmap(const void* image);
// A new registered bitmap of a decoded image.
GpBitmap* make_bitmap(codecs::Decoded&& decoded, const GUID& raw_format);
void release_bitmap(GpBitmap* bitmap);

// Call before reading the pixels: decodes them in full when only a reduced
// picture is held, and takes what an open Graphics drew. Not Ok when the full
// pixels cannot be had (the file is gone or changed); the bitmap is then as it was.
[[nodiscard]] Gdiplus::Status sync_pixels(GpBitmap* bitmap);
// Call after the pixels changed: drops cached views, recounts opaqueness.
void pixels_changed(GpBitmap* bitmap);
// The same when only the pixels of that rectangle (within the bitmap) changed.
// `opaque_now` says the rectangle is known to hold only opaque pixels (no scan).
void pixels_changed_in(GpBitmap* bitmap, const Gdiplus::Rect& rect, bool opaque_now = false);
// Remembers the file a new bitmap was decoded from (see GpImage::Source).
void remember_source(GpBitmap* bitmap, const std::string& path, const struct stat& st);
// Drops the reduced copy (it no longer shows the pixels).
void drop_reduced(GpImage* image);
// Whether an open 24-bit lock holds the pixels packed where they lie: until
// it is unlocked they show nothing that can be drawn.
inline bool pixels_packed_by_lock(const GpImage* image) {
  return image->locked && !image->lock_buffer && image->lock_format == PixelFormat24bppRGB &&
         !(image->lock_flags & Gdiplus::ImageLockModeUserInputBuf);
}

// The pixels as an encoder reads them (after sync_pixels).
codecs::PixelView pixel_view(GpBitmap* bitmap);

}  // namespace platform::gdiplus
