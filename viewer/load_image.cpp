/*
 * Swaps in a newly decoded image. The old one goes first, so a failed decode leaves no image, the
 * stored path as it was and the window not repainted.
 */
#include "viewer/load_image.h"

#include <platform/strings.h>
#include <platform/user.h>

namespace viewer {

bool load_image(HWND window, const WCHAR* path, std::unique_ptr<Gdiplus::Bitmap>& current,
                WCHAR (&image_path)[MAX_PATH]) {
  current.reset();
  auto bitmap = std::make_unique<Gdiplus::Bitmap>(path);
  if (bitmap->GetLastStatus() != Gdiplus::Ok) return false;
  current = std::move(bitmap);
  // A caller may pass image_path itself, which needs no copy.
  if (path != image_path) lstrcpynW(image_path, path, MAX_PATH);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return true;
}

}  // namespace viewer
