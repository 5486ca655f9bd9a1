// Decoding images from files.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <platform/utf.h>

#include "gdiplus/bitmap.h"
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
    std::string path = platform::to_utf8(filename);
    if (path[0] != '/') {
      char* cwd = getcwd(nullptr, 0);
      if (cwd) path = std::string(cwd) + "/" + path;
      free(cwd);
    }
    if (path[0] == '/') platform::gdiplus::remember_source(*bitmap, path, info);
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
