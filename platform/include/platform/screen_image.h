// Pictures loaded only to be shown on this screen.
#pragma once

#include "gdiplus.h"

// Decodes the picture in `filename` for a program that only ever draws it.
// The bitmap reports the picture's own size, resolution, properties, raw and
// pixel format and behaves as the whole image everywhere; but a JPEG's pixels
// are decoded at the smallest DCT scale still at least the size of the
// virtual screen, and drawn from that, until something reads the pixels
// themselves (a lock, GetPixel or SetPixel, a save, a clone, a Graphics on it,
// a thumbnail, a texture): that first decodes the full picture, from the file
// kept open meanwhile, and fails when the file was changed in place (the
// smaller picture stays). Other formats are decoded in full at once.
GpStatus WINAPI PlatformCreateBitmapForScreen(const WCHAR* filename, UINT flags, GpBitmap** bitmap);

// Flags of PlatformCreateBitmapForScreen.
// The picture sooner: two processors decode it at once where the file allows
// (not a progressive JPEG), for about a quarter more processor time in all,
// or none more when the file has restart markers.
// For a picture someone waits for, not for one of a series.
#define SCREEN_IMAGE_SOONEST 0x1u

namespace platform {

// A Gdiplus::Bitmap loaded by PlatformCreateBitmapForScreen.
class ScreenBitmap : public Gdiplus::Bitmap {
 public:
  explicit ScreenBitmap(const WCHAR* filename, UINT flags = 0) : Bitmap(nullptr, Gdiplus::Ok) {
    GpBitmap* b = nullptr;
    last_ = PlatformCreateBitmapForScreen(filename, flags, &b);
    set_native(reinterpret_cast<GpImage*>(b));
  }
};

}  // namespace platform
