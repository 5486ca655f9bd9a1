#include "show/slide_tick.h"

#include <platform/screen_image.h>

namespace slideshow {

int next_slide_index(int index, int count, bool repeat) {
  int next = index + 1;
  if (next < count) return next;
  return repeat && count > 0 ? 0 : -1;
}

void show_slide(HWND window, std::unique_ptr<Gdiplus::Bitmap>& current, LPCWSTR path) {
  current.reset();
  // Only ever drawn: decoded no larger than the screen needs.
  current = std::make_unique<platform::ScreenBitmap>(path);
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

}  // namespace slideshow
