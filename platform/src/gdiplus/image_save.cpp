// Saving: encode in memory, then replace the target's contents whole, so a
// failed save never leaves half a file.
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
    platform::gdiplus::sync_pixels(b);
    if (!b->owned) b->opaque = codecs::all_opaque(b->pixels, size_t(b->width) * b->height);
    std::vector<uint8_t> bytes;
    s = codec->encode(platform::gdiplus::pixel_view(b), options, bytes);
    if (s != Ok) return s;
    // Metadata that cannot be written leaves a file with the pixels alone.
    if (codec->write_metadata && !b->properties.empty()) {
      std::vector<uint8_t> with = bytes;
      if (codec->write_metadata(with, items_to_write(b)) == Ok) bytes.swap(with);
    }
    return replace_file(platform::to_utf8(filename), bytes);
  } catch (const std::bad_alloc&) {
    return OutOfMemory;
  } catch (...) {
    return GenericError;
  }
}
