// Decoding images from files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <platform/screen_image.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "gdiplus/bitmap.h"
#include "gdiplus/bitmap_surface.h"
#include "gdiplus/image_load.h"
#include "system/files_internal.h"
#include "system/kernel_objects.h"
#include "system/mapped_file.h"

using namespace Gdiplus;
namespace codecs = platform::codecs;

namespace platform::gdiplus {

// On Ok the caller owns the descriptor and must close it. A missing file has its own status; other
// failures leave their reason in the last error.
Status open_picture(const std::string& path, int& fd, struct stat& st) {
  // Never waits: a FIFO or device named like a picture fails at once.
  fd = platform::open_regular_file(path);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileNotFound;
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  if (fstat(fd, &st) != 0) {
    // Translated before the close, which may overwrite errno.
    SetLastError(platform::win32_error_from_errno(errno));
    ::close(fd);
    fd = -1;
    return Win32Error;
  }
  return Ok;
}

namespace {

// Turns the decoders' exceptions into statuses, so that none escapes through the flat API.
Status decode_guarded(codecs::Bytes data, codecs::Decoded& decoded, const codecs::Reduction* reduce) {
  try {
    return codecs::decode_image(data, decoded, reduce);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (...) {
    return GenericError;
  }
}

}  // namespace

// Leaves the descriptor open, on failure too: bitmap_for_screen() may keep it for decoding again
// later. A null `reduce` asks for the full picture.
Status decode_file(int fd, const struct stat& st, codecs::Decoded& decoded, const codecs::Codec** codec,
                   const codecs::Reduction* reduce) {
  // A file this big holds no image within the pixel limit that we could keep.
  if (uint64_t(st.st_size) > (uint64_t(1) << 31)) return OutOfMemory;
  // Decoded from the page cache itself: no copy of the file, no buffer.
  platform::MappedFile file;
  if (file.map(fd, st.st_size) != 0) {
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  const codecs::Codec* found = codecs::sniff_codec(file.bytes());
  if (codec) *codec = found;
  if (!found) return UnknownImageFormat;
  Status s = decode_guarded(file.bytes(), decoded, reduce);
  // Checked whatever the decoder returned, since missing bytes can look like success or like a
  // broken image.
  if (file.cut_short()) {
    // Shortened by someone else while it was read: what came out is not the file.
    decoded = codecs::Decoded{};
    SetLastError(ERROR_INVALID_DATA);
    return Win32Error;
  }
  return s;
}

namespace {

// Device and inode tell whether it is the same file; size and modification time, to the
// nanosecond, tell whether it was rewritten in place.
bool same_file(const struct stat& st, const GpImage::Source& src) {
  return st.st_dev == src.dev && st.st_ino == src.ino && st.st_size == src.size &&
         st.st_mtim.tv_sec == src.mtime.tv_sec && st.st_mtim.tv_nsec == src.mtime.tv_nsec;
}

// The bitmap of a picture decoded as `decoded` says: in full, or reduced and
// then shown from `screen` until the full pixels are wanted.
GpBitmap* bitmap_of(codecs::Decoded&& decoded, const GUID& format) {
  // A zero full_width means the decoder did not reduce the picture.
  if (!decoded.full_width) return make_bitmap(std::move(decoded), format);
  cairo_surface_t* screen = surface_over_memory(std::move(decoded.pixels), decoded.width, decoded.height);
  if (!screen) return nullptr;
  // The surface above needed the reduced size; from here on the bitmap reports the full one,
  // although it has no full pixels yet.
  decoded.width = decoded.full_width;
  decoded.height = decoded.full_height;
  GpBitmap* b = make_bitmap(std::move(decoded), format);
  if (!b) {
    // Not yet handed to a bitmap, so it has to be released here.
    cairo_surface_destroy(screen);
    return nullptr;
  }
  b->screen = screen;
  b->screen_scale = decoded.scale;
  return b;
}

}  // namespace

Status absolute_utf8(const WCHAR* filename, std::string& path) {
  try {
    path = platform::to_utf8(filename);
    if (!path.empty() && path[0] != '/') {
      // With a null buffer getcwd allocates the result, hence the free. If it fails the path stays
      // relative, which is why callers test for a leading slash before remembering it.
      char* cwd = getcwd(nullptr, 0);
      if (cwd) path = std::string(cwd) + "/" + path;
      free(cwd);
    }
  } catch (...) {
    return OutOfMemory;
  }
  return Ok;
}

// Replaces the reduced picture of a bitmap from bitmap_for_screen() with the full pixels, decoded
// from the descriptor kept open since loading, so a renamed or deleted file still works. Until
// everything has succeeded the bitmap is left untouched and can go on showing its reduced picture.
Status decode_full_pixels(GpBitmap* b) {
  if (b->pixels || !b->screen || b->screen_file < 0 || !b->source) return GenericError;
  struct stat st;
  if (fstat(b->screen_file, &st) != 0) {
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  // Pixels of a changed file must not be mixed with what was already shown from the old one.
  if (!same_file(st, *b->source)) {
    SetLastError(ERROR_INVALID_DATA);
    return Win32Error;
  }
  codecs::Decoded decoded;
  Status s = decode_file(b->screen_file, st, decoded, nullptr, nullptr);
  if (s != Ok) return s;
  // The bitmap has reported its size since loading, so a decode of another size cannot be taken.
  if (decoded.width != b->width || decoded.height != b->height || !decoded.pixels) return GenericError;
  b->owned = std::move(decoded.pixels);
  b->pixels = b->owned.get();
  b->opaque = decoded.opaque;
  // The full pixels are in place, so neither the reduced surface nor the file is needed any more.
  cairo_surface_destroy(b->screen);
  b->screen = nullptr;
  ::close(b->screen_file);
  b->screen_file = -1;
  return Ok;
}

Status bitmap_for_screen(const WCHAR* filename, bool soonest, GpBitmap** bitmap) {
  std::string path;
  Status s = absolute_utf8(filename, path);
  if (s != Ok) return s;
  int fd = -1;
  struct stat st;
  s = open_picture(path, fd, st);
  if (s != Ok) return s;
  codecs::Decoded decoded;
  const codecs::Codec* codec = nullptr;
  // The virtual screen: no paint anywhere on it needs more pixels.
  const codecs::Reduction screen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN),
                                 soonest};
  // Without a usable screen size the picture is decoded in full.
  const bool reduce = screen.min_width > 0 && screen.min_height > 0;
  s = decode_file(fd, st, decoded, &codec, reduce ? &screen : nullptr);
  GpBitmap* b = s == Ok ? bitmap_of(std::move(decoded), codec->format) : nullptr;
  if (s == Ok && !b) s = OutOfMemory;
  if (s != Ok) {
    ::close(fd);
    return s;
  }
  bool remembered = false;
  try {
    if (path[0] == '/') {
      remember_source(b, path, st);
      remembered = true;
    }
  } catch (...) {
    // Without its source the image is saved by encoding it.
  }
  // The descriptor has one owner on every path: a picture decoded in full needs no file and it is
  // closed, while a reduced one keeps it for decode_full_pixels().
  if (!b->screen) {
    ::close(fd);
  } else if (remembered) {
    b->screen_file = fd;
  } else {
    // Without knowing its file the smaller picture could never become the whole.
    ::close(fd);
    release_bitmap(b);
    return OutOfMemory;
  }
  *bitmap = b;
  return Ok;
}

// Decodes in full and remembers no source, as there is no file to go back to.
Status bitmap_from_bytes(codecs::Bytes data, GpBitmap** bitmap) {
  *bitmap = nullptr;
  const codecs::Codec* codec = codecs::sniff_codec(data);
  if (!codec) return UnknownImageFormat;
  codecs::Decoded decoded;
  Status s;
  try {
    s = codecs::decode_image(data, decoded);
  } catch (const std::bad_alloc&) {
    s = OutOfMemory;
  } catch (...) {
    s = GenericError;
  }
  if (s != Ok) return s;
  GpBitmap* b = make_bitmap(std::move(decoded), codec->format);
  if (!b) return OutOfMemory;
  *bitmap = b;
  return Ok;
}

}  // namespace platform::gdiplus

GpStatus WINAPI GdipCreateBitmapFromFile(const WCHAR* filename, GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  if (!filename || !*filename) return InvalidParameter;
  std::string path;
  Status s = platform::gdiplus::absolute_utf8(filename, path);
  if (s != Ok) return s;
  int fd = -1;
  struct stat info;
  s = platform::gdiplus::open_picture(path, fd, info);
  if (s != Ok) return s;
  codecs::Decoded decoded;
  const codecs::Codec* codec = nullptr;
  s = platform::gdiplus::decode_file(fd, info, decoded, &codec, nullptr);
  ::close(fd);
  if (s != Ok) return s;
  GpBitmap* b = platform::gdiplus::make_bitmap(std::move(decoded), codec->format);
  if (!b) return OutOfMemory;
  try {
    // Failing to remember the source does not fail the load; the path can be relative here only if
    // the current directory was unavailable.
    if (path[0] == '/') platform::gdiplus::remember_source(b, path, info);
  } catch (...) {
    // Without its source the image is saved by encoding it.
  }
  *bitmap = b;
  return Ok;
}

GpStatus WINAPI GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap) {
  return GdipCreateBitmapFromFile(filename, bitmap);
}

GpStatus WINAPI GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) {
  if (!image) return InvalidParameter;
  GpBitmap* b = nullptr;
  // On failure `b` is still null, so the caller's image becomes null along with the error status.
  Status s = GdipCreateBitmapFromFile(filename, &b);
  *image = b;
  return s;
}

GpStatus WINAPI PlatformCreateBitmapForScreen(const WCHAR* filename, UINT flags, GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  // Flag bits other than SCREEN_IMAGE_SOONEST are refused rather than ignored.
  if (!filename || !*filename || (flags & ~SCREEN_IMAGE_SOONEST)) return InvalidParameter;
  return platform::gdiplus::bitmap_for_screen(filename, (flags & SCREEN_IMAGE_SOONEST) != 0, bitmap);
}
