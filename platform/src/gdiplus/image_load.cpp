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

using namespace Gdiplus;
namespace codecs = platform::codecs;

namespace platform::gdiplus {

Status read_whole_file(const WCHAR* filename, std::vector<uint8_t>& out, struct stat* info) {
  if (!filename || !*filename) return InvalidParameter;
  std::string path;
  try {
    path = to_utf8(filename);
  } catch (...) {
    return OutOfMemory;
  }
  // Never waits: a FIFO or device named like a picture fails at once.
  int fd = platform::open_regular_file(path);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileNotFound;
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return Win32Error;
  }
  if (info) *info = st;
  // A file this big holds no image within the pixel limit that we could keep.
  if (uint64_t(st.st_size) > (uint64_t(1) << 31)) {
    ::close(fd);
    return OutOfMemory;
  }
  Status status = Ok;
  try {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      ssize_t n = ::read(fd, out.data() + got, out.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    out.resize(got);
  } catch (...) {
    status = OutOfMemory;
  }
  ::close(fd);
  return status;
}

namespace {

// A whole file mapped for reading, given back when done with.
class MappedFile {
 public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile() {
    if (data_) munmap(data_, size_);
  }
  Status map(int fd, off_t size) {
    // A file this big holds no image within the pixel limit that we could keep.
    if (uint64_t(size) > (uint64_t(1) << 31)) return OutOfMemory;
    if (size == 0) return Ok;
    void* p = mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      SetLastError(platform::win32_error_from_errno(errno));
      return Win32Error;
    }
    data_ = p;
    size_ = size_t(size);
    madvise(p, size_, MADV_SEQUENTIAL);
    return Ok;
  }
  codecs::Bytes bytes() const { return {static_cast<const uint8_t*>(data_), size_}; }

 private:
  void* data_ = nullptr;
  size_t size_ = 0;
};

Status decode_guarded(codecs::Bytes data, codecs::Decoded& decoded, const codecs::Reduction* reduce) {
  try {
    return codecs::decode_image(data, decoded, reduce);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (...) {
    return GenericError;
  }
}

bool same_file(const struct stat& st, const GpImage::Source& src) {
  return st.st_dev == src.dev && st.st_ino == src.ino && st.st_size == src.size &&
         st.st_mtim.tv_sec == src.mtime.tv_sec && st.st_mtim.tv_nsec == src.mtime.tv_nsec;
}

// The bitmap of a picture decoded as `decoded` says: in full, or reduced and
// then shown from `screen` until the full pixels are wanted.
GpBitmap* bitmap_of(codecs::Decoded&& decoded, const GUID& format) {
  if (!decoded.full_width) return make_bitmap(std::move(decoded), format);
  cairo_surface_t* screen = surface_over_memory(std::move(decoded.pixels), decoded.width, decoded.height);
  if (!screen) return nullptr;
  decoded.width = decoded.full_width;
  decoded.height = decoded.full_height;
  GpBitmap* b = make_bitmap(std::move(decoded), format);
  if (!b) {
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
      char* cwd = getcwd(nullptr, 0);
      if (cwd) path = std::string(cwd) + "/" + path;
      free(cwd);
    }
  } catch (...) {
    return OutOfMemory;
  }
  return Ok;
}

Status decode_full_pixels(GpBitmap* b) {
  if (b->pixels || !b->screen || b->screen_file < 0 || !b->source) return GenericError;
  struct stat st;
  if (fstat(b->screen_file, &st) != 0) {
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  if (!same_file(st, *b->source)) {
    SetLastError(ERROR_INVALID_DATA);
    return Win32Error;
  }
  MappedFile file;
  Status s = file.map(b->screen_file, st.st_size);
  if (s != Ok) return s;
  codecs::Decoded decoded;
  s = decode_guarded(file.bytes(), decoded, nullptr);
  if (s != Ok) return s;
  if (decoded.width != b->width || decoded.height != b->height || !decoded.pixels) return GenericError;
  b->owned = std::move(decoded.pixels);
  b->pixels = b->owned.get();
  b->opaque = decoded.opaque;
  cairo_surface_destroy(b->screen);
  b->screen = nullptr;
  ::close(b->screen_file);
  b->screen_file = -1;
  return Ok;
}

Status bitmap_for_screen(const WCHAR* filename, GpBitmap** bitmap) {
  std::string path;
  Status s = absolute_utf8(filename, path);
  if (s != Ok) return s;
  // Never waits: a FIFO or device named like a picture fails at once.
  int fd = platform::open_regular_file(path);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return FileNotFound;
    SetLastError(platform::win32_error_from_errno(errno));
    return Win32Error;
  }
  struct stat st;
  if (fstat(fd, &st) != 0) {
    ::close(fd);
    return Win32Error;
  }
  codecs::Decoded decoded;
  const codecs::Codec* codec = nullptr;
  {
    MappedFile file;
    s = file.map(fd, st.st_size);
    if (s == Ok) {
      codec = codecs::sniff_codec(file.bytes());
      // The virtual screen: no paint anywhere on it needs more pixels.
      const codecs::Reduction screen{GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN)};
      const bool reduce = screen.min_width > 0 && screen.min_height > 0;
      s = codec ? decode_guarded(file.bytes(), decoded, reduce ? &screen : nullptr) : UnknownImageFormat;
    }
  }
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
  std::vector<uint8_t> bytes;
  struct stat info;
  Status s = platform::gdiplus::read_whole_file(filename, bytes, &info);
  if (s != Ok) return s;
  s = platform::gdiplus::bitmap_from_bytes(bytes, bitmap);
  if (s != Ok || off_t(bytes.size()) != info.st_size) return s;
  try {
    std::string path;
    if (platform::gdiplus::absolute_utf8(filename, path) == Ok && path[0] == '/')
      platform::gdiplus::remember_source(*bitmap, path, info);
  } catch (...) {
    // Without its source the image is saved by encoding it.
  }
  return Ok;
}

GpStatus WINAPI GdipCreateBitmapFromFileICM(const WCHAR* filename, GpBitmap** bitmap) {
  return GdipCreateBitmapFromFile(filename, bitmap);
}

GpStatus WINAPI GdipLoadImageFromFile(const WCHAR* filename, GpImage** image) {
  if (!image) return InvalidParameter;
  GpBitmap* b = nullptr;
  Status s = GdipCreateBitmapFromFile(filename, &b);
  *image = b;
  return s;
}

GpStatus WINAPI PlatformCreateBitmapForScreen(const WCHAR* filename, GpBitmap** bitmap) {
  if (!bitmap) return InvalidParameter;
  *bitmap = nullptr;
  if (!filename || !*filename) return InvalidParameter;
  return platform::gdiplus::bitmap_for_screen(filename, bitmap);
}
