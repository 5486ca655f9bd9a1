// Decoding an image from bytes or a file into a new bitmap.
#pragma once

#include <sys/stat.h>

#include <string>
#include <vector>

#include "codecs/codec.h"

namespace platform::gdiplus {

// Opens a picture file (UTF-8 path) for reading, never waiting on a FIFO or device.
Gdiplus::Status open_picture(const std::string& path, int& fd, struct stat& st);
// Decodes the open file, reduced when `reduce` says so; `codec`, when given,
// receives the codec its bytes name. A file shortened while it is read gives
// Win32Error (ERROR_INVALID_DATA).
Gdiplus::Status decode_file(int fd, const struct stat& st, codecs::Decoded& decoded, const codecs::Codec** codec,
                            const codecs::Reduction* reduce);
Gdiplus::Status bitmap_from_bytes(codecs::Bytes data, GpBitmap** bitmap);
// The UTF-8 path of a file name, made absolute against the working folder.
Gdiplus::Status absolute_utf8(const WCHAR* filename, std::string& path);
// See PlatformCreateBitmapForScreen.
Gdiplus::Status bitmap_for_screen(const WCHAR* filename, bool soonest, GpBitmap** bitmap);

// The full pixels of a bitmap loaded only to be shown, from its open file.
// FileNotFound-like failures cannot happen (the file stays open); a file
// changed in place since gives Win32Error (ERROR_INVALID_DATA), one that no
// longer decodes to the same picture GenericError. The bitmap is unchanged
// unless Ok.
Gdiplus::Status decode_full_pixels(GpBitmap* bitmap);

}  // namespace platform::gdiplus
