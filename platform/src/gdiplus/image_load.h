// Decoding an image from bytes or a file into a new bitmap.
#pragma once

#include <sys/stat.h>

#include <vector>

#include "codecs/codec.h"

namespace platform::gdiplus {

// `info`, when given, receives what fstat said of the file read.
Gdiplus::Status read_whole_file(const WCHAR* filename, std::vector<uint8_t>& out, struct stat* info = nullptr);
Gdiplus::Status bitmap_from_bytes(codecs::Bytes data, GpBitmap** bitmap);

}  // namespace platform::gdiplus
