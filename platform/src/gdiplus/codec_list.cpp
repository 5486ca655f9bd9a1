// The encoder and decoder lists: one block, the records first, then the
// strings and signature bytes they point into.
#include <cstring>

#include "codecs/codec.h"

using namespace Gdiplus;
namespace codecs = platform::codecs;

namespace {

// Size in bytes, terminator included: a three-letter string takes (3 + 1) * 2 = 8.
size_t chars(const char16_t* s) { return (std::char_traits<char16_t>::length(s) + 1) * sizeof(char16_t); }

// The signature counts twice, once for the pattern and once for its equally long mask. This sum
// must match what fill_list writes per codec, or the strings would overrun the block.
size_t tail_size(const codecs::Codec& c) {
  return chars(c.name) + chars(c.description) + chars(c.extensions) + chars(c.mime) + 2 * c.signature.size();
}

// The decoder list takes the whole table, the encoder list just the codecs with an encode
// function.
bool listed(const codecs::Codec& c, bool encoders) { return !encoders || c.encode != nullptr; }

void list_size(bool encoders, UINT* count, UINT* size) {
  UINT n = 0;
  size_t bytes = 0;
  for (const auto& c : codecs::codec_table())
    if (listed(c, encoders)) {
      ++n;
      bytes += sizeof(ImageCodecInfo) + tail_size(c);
    }
  *count = n;
  *size = UINT(bytes);
}

// The count must match exactly, while the size may exceed what is needed. Callers get both from
// the matching size function first.
Status fill_list(bool encoders, UINT count, UINT size, ImageCodecInfo* out) {
  if (!out) return InvalidParameter;
  UINT n = 0, bytes = 0;
  list_size(encoders, &n, &bytes);
  if (count != n || size < bytes) return GenericError;
  // Strings and signatures start right after the last record. The records point into this same
  // block, so it must outlive their use and cannot simply be copied elsewhere.
  auto* tail = reinterpret_cast<uint8_t*>(out + n);
  auto put_string = [&](const char16_t* s) {
    size_t len = chars(s);
    std::memcpy(tail, s, len);
    auto* at = reinterpret_cast<const WCHAR*>(tail);
    tail += len;
    return at;
  };
  ImageCodecInfo* rec = out;
  for (const auto& c : codecs::codec_table()) {
    if (!listed(c, encoders)) continue;
    rec->Clsid = c.clsid;
    rec->FormatID = c.format;
    rec->CodecName = put_string(c.name);
    rec->DllName = nullptr;
    rec->FormatDescription = put_string(c.description);
    rec->FilenameExtension = put_string(c.extensions);
    rec->MimeType = put_string(c.mime);
    rec->Flags = ImageCodecFlagsDecoder | ImageCodecFlagsSupportBitmap | ImageCodecFlagsBuiltin |
                 (c.encode ? ImageCodecFlagsEncoder : 0);
    rec->Version = 1;
    rec->SigCount = 1;
    rec->SigSize = DWORD(c.signature.size());
    std::memcpy(tail, c.signature.data(), c.signature.size());
    rec->SigPattern = tail;
    tail += c.signature.size();
    // A mask of all ones makes every bit of the signature significant.
    std::memset(tail, 0xFF, c.signature.size());
    rec->SigMask = tail;
    tail += c.signature.size();
    ++rec;
  }
  return Ok;
}

}  // namespace

GpStatus WINAPI GdipGetImageEncodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  list_size(true, count, size);
  return Ok;
}

GpStatus WINAPI GdipGetImageEncoders(UINT count, UINT size, ImageCodecInfo* encoders) {
  return fill_list(true, count, size, encoders);
}

GpStatus WINAPI GdipGetImageDecodersSize(UINT* count, UINT* size) {
  if (!count || !size) return InvalidParameter;
  list_size(false, count, size);
  return Ok;
}

GpStatus WINAPI GdipGetImageDecoders(UINT count, UINT size, ImageCodecInfo* decoders) {
  return fill_list(false, count, size, decoders);
}
