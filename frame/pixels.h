// Editing an image's pixels in place.
#pragma once

#include <platform/gdiplus.h>

namespace frame {

// Locks all of `image` for reading and writing in `format`, hands the pixels
// to `edit` and unlocks them again; false, and `edit` not called, when the
// lock is refused.
template <typename Edit>
bool edit_pixels(Gdiplus::Bitmap& image, Gdiplus::PixelFormat format, Edit&& edit) {
  const Gdiplus::Rect all(0, 0, static_cast<INT>(image.GetWidth()), static_cast<INT>(image.GetHeight()));
  Gdiplus::BitmapData data{};
  if (image.LockBits(&all, Gdiplus::ImageLockModeRead | Gdiplus::ImageLockModeWrite, format, &data) != Gdiplus::Ok)
    return false;
  edit(data);
  image.UnlockBits(&data);
  return true;
}

}  // namespace frame
