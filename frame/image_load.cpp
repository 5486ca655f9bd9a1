/*
 * Decodes an image file into the caller's bitmap, records its path and repaints the window. The
 * two public loaders differ only in the decoder that `load_into` picks.
 */
#include "frame/image_load.h"

#include <platform/screen_image.h>
#include <platform/strings.h>
#include <platform/user.h>

namespace frame {

std::unique_ptr<Gdiplus::Bitmap> decode_image(const WCHAR* path) {
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(path);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return nullptr;
  return bitmap;
}

namespace {

bool load_into(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
               WCHAR (&image_path)[MAX_PATH], bool to_show) {
  // The old picture goes before the new one is decoded, so a failed load leaves `current` empty,
  // while `image_path` keeps its former text.
  current.reset();
  if (to_show) {
    // Someone waits for this one picture: spare processors may help.
    current = std::make_unique<platform::ScreenBitmap>(path, SCREEN_IMAGE_SOONEST);
    if (current->GetLastStatus() != Gdiplus::Ok) current.reset();
  } else {
    current = decode_image(path);
  }
  if (!current) return false;
  // Callers may pass `image_path` itself to reload; copying a buffer onto itself is skipped.
  if (path != image_path) lstrcpynW(image_path, path, MAX_PATH);
  // RDW_UPDATENOW paints before this call returns, so `current` and `image_path` must already be
  // set.
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return true;
}

}  // namespace

bool load_image(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
                WCHAR (&image_path)[MAX_PATH]) {
  return load_into(window, path, current, image_path, false);
}

bool load_image_to_show(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
                        WCHAR (&image_path)[MAX_PATH]) {
  return load_into(window, path, current, image_path, true);
}

}  // namespace frame
