// Saving: encode in memory, then replace the target's contents whole, so a
// failed save never leaves half a file. An image saved unchanged in its own
// file's format is that file's bytes with the changed metadata written into
// them: the picture is never encoded again.
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <platform/utf.h>

#include "gdiplus/bitmap.h"
#include "system/files_internal.h"

using namespace Gdiplus;
namespace codecs = platform::codecs;
using platform::gdiplus::live_bitmap;

namespace {

Status read_options(const EncoderParameters* params, codecs::EncodeOptions& options) {
  if (!params) return Ok;
  for (UINT i = 0; i < params->Count; ++i) {
    const EncoderParameter& p = params->Parameter[i];
    if (p.Guid == EncoderQuality) {
      if (p.NumberOfValues < 1 || !p.Value || p.Type != EncoderParameterValueTypeLong) return InvalidParameter;
      LONG q = *static_cast<const LONG*>(p.Value);
      if (q < 0 || q > 100) return InvalidParameter;
      options.quality = int(q);
    }
  }
  return Ok;
}

// Through the layer's one way of replacing a file: the target's mode, links
// and symlink stay; a target that may not be written fails as access denied.
Status replace_file(const std::string& target, const std::vector<uint8_t>& bytes) {
  DWORD err = platform::replace_file_contents(target, bytes.data(), bytes.size());
  if (err == ERROR_SUCCESS) return Ok;
  SetLastError(err);
  return err == ERROR_PATH_NOT_FOUND || err == ERROR_FILE_NOT_FOUND ? FileNotFound : Win32Error;
}

// The resolution tags follow the bitmap's resolution, which may have been
// set since the file was read.
std::vector<codecs::Property> items_to_write(const GpBitmap* b) {
  std::vector<codecs::Property> items = b->properties;
  auto rational = [](float v) {
    uint32_t n = uint32_t(v * 10000 + 0.5f), d = 10000;
    while (n % 10 == 0 && d > 1) n /= 10, d /= 10;
    std::vector<uint8_t> out(8);
    for (int i = 0; i < 4; ++i) out[i] = uint8_t(n >> (8 * i)), out[4 + i] = uint8_t(d >> (8 * i));
    return out;
  };
  bool had = false;
  for (auto& p : items) {
    if (p.id == PropertyTagXResolution) p.type = PropertyTagTypeRational, p.value = rational(b->dpi_x), had = true;
    if (p.id == PropertyTagYResolution) p.type = PropertyTagTypeRational, p.value = rational(b->dpi_y), had = true;
  }
  if (had)
    for (auto& p : items)
      if (p.id == PropertyTagResolutionUnit) p.type = PropertyTagTypeShort, p.value = {2, 0};
  return items;
}

// The items as the caller changed them since decoding.
codecs::MetadataEdit edit_since_decoding(const GpBitmap* b) {
  codecs::MetadataEdit edit;
  const std::vector<codecs::Property> none;
  const auto& before = b->source ? b->source->properties : none;
  auto find = [](const std::vector<codecs::Property>& in, PROPID id) -> const codecs::Property* {
    for (const auto& p : in)
      if (p.id == id) return &p;
    return nullptr;
  };
  for (const auto& p : b->properties) {
    const codecs::Property* old = find(before, p.id);
    if (!old || !(*old == p)) edit.set.push_back(p);
  }
  for (const auto& p : before)
    if (!find(b->properties, p.id)) edit.removed.push_back(p.id);
  return edit;
}

bool same_file(const struct stat& st, const GpImage::Source& src) {
  return S_ISREG(st.st_mode) && st.st_dev == src.dev && st.st_ino == src.ino && st.st_size == src.size &&
         st.st_mtim.tv_sec == src.mtime.tv_sec && st.st_mtim.tv_nsec == src.mtime.tv_nsec;
}

// The bytes of the file the image was decoded from, when its pixels and
// resolution are as decoded and the file is still the one it was then.
bool unchanged_source(const GpBitmap* b, std::vector<uint8_t>& out) {
  const GpImage::Source* src = b->source.get();
  if (!src || src->path.empty() || b->pixels_touched || b->dpi_x != src->dpi_x || b->dpi_y != src->dpi_y) return false;
  int fd = ::open(src->path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat st;
  bool same = fstat(fd, &st) == 0 && same_file(st, *src);
  if (same) {
    out.resize(size_t(st.st_size));
    size_t got = 0;
    while (got < out.size()) {
      ssize_t n = ::pread(fd, out.data() + got, out.size() - got, off_t(got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += size_t(n);
    }
    same = got == out.size() && fstat(fd, &st) == 0 && same_file(st, *src);
  }
  ::close(fd);
  return same;
}

}  // namespace

GpStatus WINAPI GdipSaveImageToFile(GpImage* image, const WCHAR* filename, const CLSID* encoder,
                                   const EncoderParameters* params) {
  GpBitmap* b = live_bitmap(image);
  if (!b || !filename || !*filename || !encoder) return InvalidParameter;
  if (b->locked) return WrongState;
  const codecs::Codec* codec = codecs::find_codec_by_clsid(*encoder);
  if (!codec || !codec->encode) return UnknownImageFormat;
  codecs::EncodeOptions options;
  Status s = read_options(params, options);
  if (s != Ok) return s;
  try {
    s = platform::gdiplus::sync_pixels(b);
    if (s != Ok) return s;
    std::vector<uint8_t> bytes;
    // Encoder parameters ask for a new encoding.
    if (!params && codec->format == b->raw_format && unchanged_source(b, bytes)) {
      const codecs::MetadataEdit edit = edit_since_decoding(b);
      if (!edit.empty()) {
        if (!codec->write_metadata) return PropertyNotSupported;
        s = codec->write_metadata(bytes, edit);
        if (s != Ok) return s;
      }
      return replace_file(platform::to_utf8(filename), bytes);
    }
    if (!b->owned) b->opaque = codecs::all_opaque(b->pixels, size_t(b->width) * b->height);
    s = codec->encode(platform::gdiplus::pixel_view(b), options, bytes);
    if (s != Ok) return s;
    if (codec->write_metadata) {
      codecs::MetadataEdit edit;
      edit.set = items_to_write(b);
      edit.blocks = &b->blocks;
      if (!edit.set.empty() || !b->blocks.empty()) {
        s = codec->write_metadata(bytes, edit);
        if (s != Ok) return s;
      }
    } else if (!edit_since_decoding(b).empty()) {
      // Items the caller set that this format cannot hold; the items a file
      // brought along are left behind by a change of format.
      return PropertyNotSupported;
    }
    return replace_file(platform::to_utf8(filename), bytes);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (...) {
    return GenericError;
  }
}
