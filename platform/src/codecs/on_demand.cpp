#include "codecs/on_demand.h"

#include <cstdio>

#include "core/modules.h"

namespace platform::codecs {
namespace {

#ifdef PLATFORM_CODECS_LINKED_IN
const ModuleCalls* tiff_calls() { return &platform_tiff_calls; }
const ModuleCalls* exif_calls() { return &platform_exif_calls; }
#else
// The calls of module `file`, or null after one line on stderr saying why.
const ModuleCalls* load(const char* file, const char* entry, const char* what) {
  std::string why;
  auto* calls = static_cast<const ModuleCalls*>(module_symbol(file, entry, &why));
  if (!calls) std::fprintf(stderr, "platform: cannot load the %s: %s\n", what, why.c_str());
  return calls;
}

const ModuleCalls* tiff_calls() {
  static const ModuleCalls* calls = load(PLATFORM_TIFF_MODULE, "platform_tiff_calls", "TIFF codec");
  return calls;
}

const ModuleCalls* exif_calls() {
  static const ModuleCalls* calls = load(PLATFORM_EXIF_MODULE, "platform_exif_calls", "metadata codec");
  return calls;
}
#endif

}  // namespace

// The signature needs no libtiff: sniffing other files never loads it.
bool tiff::sniff(Bytes d) {
  return d.size() >= 8 && ((d[0] == 'I' && d[1] == 'I' && (d[2] == 42 || d[2] == 43) && d[3] == 0) ||
                           (d[0] == 'M' && d[1] == 'M' && d[2] == 0 && (d[3] == 42 || d[3] == 43)));
}

// Without its module a TIFF file reads as one no codec knows.
Gdiplus::Status tiff_on_demand::decode(Bytes data, Decoded& out) {
  const ModuleCalls* c = tiff_calls();
  return c ? c->decode(data, out) : Gdiplus::UnknownImageFormat;
}

Gdiplus::Status tiff_on_demand::encode(const PixelView& image, const EncodeOptions& options,
                                       std::vector<uint8_t>& out) {
  const ModuleCalls* c = tiff_calls();
  return c ? c->encode(image, options, out) : Gdiplus::GenericError;
}

Gdiplus::Status exif_on_demand::read(Bytes file, std::vector<Property>& out, MetadataBlocks& blocks) {
  const ModuleCalls* c = exif_calls();
  return c ? c->read_metadata(file, out, blocks) : Gdiplus::GenericError;
}

Gdiplus::Status exif_on_demand::write(std::vector<uint8_t>& file, const MetadataEdit& edit) {
  const ModuleCalls* c = exif_calls();
  return c ? c->write_metadata(file, edit) : Gdiplus::GenericError;
}

}  // namespace platform::codecs
