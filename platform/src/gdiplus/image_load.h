// Decoding an image from bytes or a file into a new bitmap.
#pragma once

#include <vector>

#include "codecs/codec.h"

namespace platform::gdiplus {

Gdiplus::Status read_whole_file(const WCHAR* filename, std::vector<uint8_t>& out);
Gdiplus::Status bitmap_from_bytes(codecs::Bytes data, GpBitmap** bitmap);

}  // namespace platform::gdiplus
