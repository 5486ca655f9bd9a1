/*
 * Searches the GDI+ encoder list for the first record that satisfies a test. Both public functions
 * supply just the test; `find_encoder` fetches the list, walks it and copies out the class id.
 */
#include "frame/encoder_lookup.h"

#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace frame {
namespace {

// Runs `match` over the encoder list in order; -1 when the list is empty,
// cannot be had, or nothing matches.
template <typename Match>
int find_encoder(CLSID* clsid, Match match) {
  UINT count = 0, size = 0;
  // `size` is in bytes and covers the strings the records point to as well, so it exceeds `count`
  // records. Those strings live in `block` and must not be used after it is freed.
  GdipGetImageEncodersSize(&count, &size);
  if (size == 0) return -1;
  std::unique_ptr<BYTE[]> block(new (std::nothrow) BYTE[size]);
  if (!block) return -1;
  auto* encoders = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.get());
  GdipGetImageEncoders(count, size, encoders);
  for (UINT i = 0; i < count; ++i) {
    if (match(encoders[i])) {
      if (clsid) *clsid = encoders[i].Clsid;
      return int(i);
    }
  }
  return -1;
}

// A string_view must not be constructed from a null pointer.
std::u16string_view view(const WCHAR* s) { return s ? std::u16string_view(s) : std::u16string_view(); }

}  // namespace

int find_encoder_by_extension(const WCHAR* extension, CLSID* clsid) {
  std::u16string upper(view(extension));
  for (auto& c : upper)
    if (c >= u'a' && c <= u'z') c = char16_t(c - u'a' + u'A');
  return find_encoder(clsid, [&](const Gdiplus::ImageCodecInfo& e) {
    // ".jpg" is raised to ".JPG" and found inside "*.JPG;*.JPEG".
    return view(e.FilenameExtension).find(upper) != std::u16string_view::npos;
  });
}

int find_encoder_by_mime(const WCHAR* mime, CLSID* clsid) {
  std::u16string_view wanted = view(mime);
  return find_encoder(clsid, [&](const Gdiplus::ImageCodecInfo& e) { return view(e.MimeType) == wanted; });
}

}  // namespace frame
