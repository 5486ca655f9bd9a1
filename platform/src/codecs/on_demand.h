// Codecs whose library only their files need, in modules opened on first use
// (see core/modules.h): TIFF (libtiff) and the EXIF reader and writer (exiv2).
// The table calls these; each opens its module and calls the module's own.
#pragma once

#include "codecs/codec.h"

namespace platform::codecs {

// What a codec module hands the layer; a null slot is a call the module does
// not make.
struct ModuleCalls {
  Gdiplus::Status (*decode)(Bytes data, Decoded& out);
  Gdiplus::Status (*encode)(const PixelView& image, const EncodeOptions& options, std::vector<uint8_t>& out);
  Gdiplus::Status (*read_metadata)(Bytes data, std::vector<Property>& out, MetadataBlocks& blocks);
  Gdiplus::Status (*write_metadata)(std::vector<uint8_t>& file, const MetadataEdit& edit);
};

namespace tiff_on_demand {
Gdiplus::Status decode(Bytes, Decoded&);
Gdiplus::Status encode(const PixelView&, const EncodeOptions&, std::vector<uint8_t>&);
}  // namespace tiff_on_demand
namespace exif_on_demand {
Gdiplus::Status read(Bytes file, std::vector<Property>& out, MetadataBlocks& blocks);
Gdiplus::Status write(std::vector<uint8_t>& file, const MetadataEdit& edit);
}  // namespace exif_on_demand

}  // namespace platform::codecs

// The modules' entries (codecs/modules/), looked up by these names; a build
// that links the codecs in (PLATFORM_CODECS_LINKED_IN) uses them directly.
extern "C" const platform::codecs::ModuleCalls platform_tiff_calls;
extern "C" const platform::codecs::ModuleCalls platform_exif_calls;
