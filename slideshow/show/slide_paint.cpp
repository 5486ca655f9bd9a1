/*
 * Hands a slide's painting to the shared frame routine and returns its result.
 */
#include "show/slide_paint.h"

#include "frame/image_draw.h"

namespace slideshow {

LRESULT paint_slide(HWND window, Gdiplus::Image* image, HBRUSH background) {
  return frame::paint_on_background(window, image, background);
}

}  // namespace slideshow
