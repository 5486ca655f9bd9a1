// The text of the codec listing: decoders, then encoders, one line per
// entry, without line ends (the dialog adds CR LF to each).
#pragma once

#include <string>
#include <vector>

#include <platform/gdiplus.h>

namespace encoders {

// One codec: name, extensions, format, MIME type, version, CLSID, format
// id, the DLL only when it names one, then an empty line.
std::vector<std::u16string> codec_block(const Gdiplus::ImageCodecInfo& codec);

// The decoders' heading, their blocks, the encoders' heading, theirs.
std::vector<std::u16string> listing(const Gdiplus::ImageCodecInfo* decoders, UINT decoder_count,
                                    const Gdiplus::ImageCodecInfo* encoders, UINT encoder_count);

}  // namespace encoders
