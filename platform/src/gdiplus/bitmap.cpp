// Making, querying and releasing bitmaps.
#include "gdiplus/bitmap.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <new>

#include "gdiplus/session.h"

using namespace Gdiplus;
namespace codecs = platform::codecs;

namespace {

// Creates, queries and destroys bitmaps behind the flat GDI+ calls. Entry points that create one
// describe it in a Decoded, which make_bitmap turns into a registered GpBitmap. Calls that take an
// image first pass it through live_bitmap; those that read or write pixels then refuse a locked
// bitmap and run sync_pixels before touching the memory. release_bitmap unregisters before
// deleting, and the destructor hands pixel memory over to a surface that a Graphics still draws
// on.
const cairo_user_data_key_t kKeptPixels{};

// Cairo runs this when the surface holding the buffer is finally destroyed.
void free_kept_pixels(void* p) { delete static_cast<platform::codecs::PixelBuffer*>(p); }

}  // namespace

GpImage::~GpImage() {
  if (drawing && draw_depth > 0) {
    // Released while a Graphics still draws: the surface it holds keeps the
    // memory it draws into.
    platform::codecs::PixelBuffer* memory = nullptr;
    // owned is empty when the pixels belong to the caller, so there is then nothing to hand over.
    if (drawing == wrap && owned) memory = new (std::nothrow) platform::codecs::PixelBuffer(std::move(owned));
    if (drawing != wrap && drawing_memory)
      memory = new (std::nothrow) platform::codecs::PixelBuffer(std::move(drawing_memory));
    // Cairo identifies user data by the key's address, so kKeptPixels needs no contents.
    if (memory && cairo_surface_set_user_data(drawing, &kKeptPixels, memory, free_kept_pixels) != CAIRO_STATUS_SUCCESS)
      delete memory;
  }
  // cairo_surface_destroy drops only this object's reference; a surface that a Graphics also
  // references lives on.
  if (wrap) cairo_surface_destroy(wrap);
  if (premul) cairo_surface_destroy(premul);
  if (screen) cairo_surface_destroy(screen);
  if (screen_file >= 0) ::close(screen_file);
  // drawing can be the same pointer as wrap, whose reference was already dropped above.
  if (drawing && drawing != wrap) cairo_surface_destroy(drawing);
  platform::gdiplus::drop_reduced(this);
}

namespace platform::gdiplus {

// The registry is asked before the pointer is used as an image. Objects are registered by their
// GpImage address, so the cast goes through GpImage before going down to GpBitmap.
GpBitmap* live_bitmap(const void* image) {
  if (!is_live(image, ObjectKind::Image)) return nullptr;
  return static_cast<GpBitmap*>(static_cast<GpImage*>(const_cast<void*>(image)));
}

// Takes over the pixels, properties and blocks of decoded, and returns null on failure.
GpBitmap* make_bitmap(codecs::Decoded&& decoded, const GUID& raw_format) {
  auto* b = new (std::nothrow) GpBitmap;
  if (!b) return nullptr;
  b->width = decoded.width;
  b->height = decoded.height;
  b->owned = std::move(decoded.pixels);
  // Stays null when decoded carries no pixels; GdipCreateBitmapFromScan0 then sets the pointer
  // itself.
  b->pixels = b->owned.get();
  b->format = decoded.format;
  b->raw_format = raw_format;
  b->dpi_x = decoded.dpi_x;
  b->dpi_y = decoded.dpi_y;
  b->properties = std::move(decoded.properties);
  b->blocks = std::move(decoded.blocks);
  b->opaque = decoded.opaque;
  try {
    // Keeps the resolution and properties as they were at creation; GdipBitmapSetResolution later
    // changes only the bitmap's own values.
    auto source = std::make_shared<GpImage::Source>();
    source->dpi_x = b->dpi_x;
    source->dpi_y = b->dpi_y;
    source->properties = b->properties;
    b->source = std::move(source);
    // Registered last, when the fields are set, so the catch block only has to delete b.
    register_object(static_cast<GpImage*>(b), ObjectKind::Image);
  } catch (...) {
    delete b;
    return nullptr;
  }
  return b;
}

void remember_source(GpBitmap* b, const std::string& path, const struct stat& st) {
  // Clones share the source object, so a modified copy replaces it here and the clones keep
  // theirs. b->source must not be null, which make_bitmap ensures.
  auto source = std::make_shared<GpImage::Source>(*b->source);
  source->path = path;
  source->dev = st.st_dev;
  source->ino = st.st_ino;
  source->size = st.st_size;
  source->mtime = st.st_mtim;
  b->source = std::move(source);
}

void release_bitmap(GpBitmap* bitmap) {
  // Unregistering first keeps live_bitmap from accepting a bitmap that is being destroyed.
  unregister_object(static_cast<GpImage*>(bitmap));
  delete bitmap;
}

// The view borrows the bitmap's memory and must not outlive it. It neither checks the lock nor
// syncs the pixels.
codecs::PixelView pixel_view(GpBitmap* b) {
  codecs::PixelView v;
  v.width = b->width;
  v.height = b->height;
  v.bgra = b->pixels;
  v.opaque = b->opaque;
  v.format = b->format;
  v.dpi_x = b->dpi_x;
  v.dpi_y = b->dpi_y;
  return v;
}

}  // namespace platform::gdiplus

using platform::gdiplus::live_bitmap;

namespace {

// The format is kept as a label: the pixels take 4 bytes each whichever one is given.
bool valid_new_format(PixelFormat f) {
  switch (f) {
    case PixelFormat1bppIndexed:
    case PixelFormat4bppIndexed:
    case PixelFormat8bppIndexed:
    case PixelFormat16bppRGB555:
    case PixelFormat16bppRGB565:
    case PixelFormat16bppARGB1555:
    case PixelFormat24bppRGB:
    case PixelFormat32bppRGB:
    case PixelFormat32bppARGB:
    case PixelFormat32bppPARGB:
    case PixelFormat48bppRGB:
    case PixelFormat64bppARGB:
    case PixelFormat64bppPARGB:
      return true;
    default:
      return false;
  }
}

}  // namespace

GpStatus WINAPI GdipCreateBitmapFromScan0(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0,
                                         GpBitmap** bitmap) {
  // *bitmap is cleared before the other checks, so a later failure leaves it null.
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  if (!valid_new_format(format)) return InvalidParameter;
  Status s = codecs::check_dimensions(width, height);
  if (s != Ok) return s;
  codecs::Decoded d;
  d.width = width;
  d.height = height;
  d.format = format;
  if (scan0) {
    // The caller's pixels are used in place, so they must already be in the
    // bitmap's own form.
    if (format != PixelFormat32bppARGB || stride != width * 4) return InvalidParameter;
    d.opaque = codecs::all_opaque(scan0, size_t(width) * height);
  } else {
    d.pixels = codecs::allocate_pixels(width, height, true);
    if (!d.pixels) return OutOfMemory;
    // Formats without alpha start opaque black; the others transparent black.
    if (!IsAlphaPixelFormat(format)) {
      uint8_t* p = d.pixels.get();
      // Alpha is the last of a pixel's 4 bytes; for pixel 2 it is byte 2 * 4 + 3 = 11.
      for (size_t i = 0, n = size_t(width) * height; i < n; ++i) p[i * 4 + 3] = 255;
      d.opaque = true;
    } else {
      d.opaque = false;
    }
  }
  GpBitmap* b = platform::gdiplus::make_bitmap(std::move(d), ImageFormatMemoryBMP);
  if (!b) return OutOfMemory;
  // The bitmap does not own this memory, so the caller must keep it alive for as long as the
  // bitmap uses it.
  if (scan0) b->pixels = scan0;
  *bitmap = b;
  return Ok;
}

GpStatus WINAPI GdipCloneImage(GpImage* image, GpImage** clone) {
  if (!clone) return InvalidParameter;
  *clone = nullptr;
  GpBitmap* b = live_bitmap(image);
  if (!b) return InvalidParameter;
  if (b->locked) return WrongState;
  if (Status s = platform::gdiplus::sync_pixels(b); s != Ok) return s;
  codecs::Decoded d;
  d.width = b->width;
  d.height = b->height;
  d.pixels = codecs::allocate_pixels(b->width, b->height, false);
  if (!d.pixels) return OutOfMemory;
  // Rows have no padding, so one copy moves the image: 100 x 50 pixels are 20000 bytes. The clone
  // owns its pixels even when the original uses the caller's.
  std::memcpy(d.pixels.get(), b->pixels, size_t(b->width) * b->height * 4);
  d.format = b->format;
  d.opaque = b->opaque;
  d.dpi_x = b->dpi_x;
  d.dpi_y = b->dpi_y;
  try {
    // Copying these can throw, and the exception must not leave the flat API.
    d.properties = b->properties;
    d.blocks = b->blocks;
  } catch (...) {
    return OutOfMemory;
  }
  GpBitmap* copy = platform::gdiplus::make_bitmap(std::move(d), b->raw_format);
  if (!copy) return OutOfMemory;
  // Replaces the source make_bitmap just built, so the clone also keeps any file details recorded
  // by remember_source.
  copy->source = b->source;
  copy->pixels_touched = b->pixels_touched;
  *clone = copy;
  return Ok;
}

GpStatus WINAPI GdipDisposeImage(GpImage* image) {
  GpBitmap* b = live_bitmap(image);
  if (!b) return InvalidParameter;
  platform::gdiplus::release_bitmap(b);
  return Ok;
}

GpStatus WINAPI GdipGetImageWidth(GpImage* image, UINT* width) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !width) return InvalidParameter;
  *width = UINT(b->width);
  return Ok;
}

GpStatus WINAPI GdipGetImageHeight(GpImage* image, UINT* height) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !height) return InvalidParameter;
  *height = UINT(b->height);
  return Ok;
}

GpStatus WINAPI GdipGetImagePixelFormat(GpImage* image, PixelFormat* format) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !format) return InvalidParameter;
  *format = b->format;
  return Ok;
}

GpStatus WINAPI GdipGetImageRawFormat(GpImage* image, GUID* format) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !format) return InvalidParameter;
  *format = b->raw_format;
  return Ok;
}

GpStatus WINAPI GdipGetImageHorizontalResolution(GpImage* image, REAL* dpi) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !dpi) return InvalidParameter;
  *dpi = b->dpi_x;
  return Ok;
}

GpStatus WINAPI GdipGetImageVerticalResolution(GpImage* image, REAL* dpi) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !dpi) return InvalidParameter;
  *dpi = b->dpi_y;
  return Ok;
}

GpStatus WINAPI GdipBitmapSetResolution(GpBitmap* bitmap, REAL dpi_x, REAL dpi_y) {
  GpBitmap* b = live_bitmap(bitmap);
  // Written as !(dpi > 0) so that NaN is rejected too; dpi <= 0 would let it through.
  if (!b || !(dpi_x > 0) || !(dpi_y > 0)) return InvalidParameter;
  b->dpi_x = dpi_x;
  b->dpi_y = dpi_y;
  return Ok;
}

GpStatus WINAPI GdipBitmapGetPixel(GpBitmap* bitmap, INT x, INT y, ARGB* color) {
  GpBitmap* b = live_bitmap(bitmap);
  if (!b || !color || x < 0 || y < 0 || x >= b->width || y >= b->height) return InvalidParameter;
  if (b->locked) return WrongState;
  if (Status s = platform::gdiplus::sync_pixels(b); s != Ok) return s;
  // In a bitmap 10 wide, (3, 2) is at (2 * 10 + 3) * 4 = 92. Widening y first keeps the product
  // out of int range limits. The bytes run blue, green, red, alpha.
  const uint8_t* p = b->pixels + (size_t(y) * b->width + x) * 4;
  *color = Color::MakeARGB(p[3], p[2], p[1], p[0]);
  return Ok;
}

GpStatus WINAPI GdipBitmapSetPixel(GpBitmap* bitmap, INT x, INT y, ARGB color) {
  GpBitmap* b = live_bitmap(bitmap);
  if (!b || x < 0 || y < 0 || x >= b->width || y >= b->height) return InvalidParameter;
  if (b->locked) return WrongState;
  if (Status s = platform::gdiplus::sync_pixels(b); s != Ok) return s;
  uint8_t* p = b->pixels + (size_t(y) * b->width + x) * 4;
  Color c(color);
  p[0] = c.GetB();
  p[1] = c.GetG();
  p[2] = c.GetR();
  // A format without alpha stays opaque whatever alpha is passed, matching how
  // GdipCreateBitmapFromScan0 fills new pixels.
  p[3] = IsAlphaPixelFormat(b->format) ? c.GetA() : 255;
  // Reported after the write, and limited to the one pixel that changed.
  platform::gdiplus::pixels_changed_in(b, Rect(x, y, 1, 1));
  return Ok;
}
