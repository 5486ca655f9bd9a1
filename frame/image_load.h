// Decoding the image a program shows.
#pragma once

#include <memory>

#include <platform/gdiplus.h>

namespace frame {

// The image in the file `path`, or null when it cannot be decoded.
std::unique_ptr<Gdiplus::Bitmap> decode_image(const WCHAR* path);

// Releases `current` first, then decodes `path` (at most MAX_PATH - 1
// characters) into it. On success the path is copied into `image_path` and
// `window` is repainted at once; on failure `current` stays empty, nothing is
// reported and the window keeps its old pixels.
bool load_image(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
                WCHAR (&image_path)[MAX_PATH]);

// The same for a program that only draws the picture: it is decoded no
// larger than the screen needs until its pixels themselves are read.
bool load_image_to_show(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
                        WCHAR (&image_path)[MAX_PATH]);

}  // namespace frame
