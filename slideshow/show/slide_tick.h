// One timer tick of a presentation: which slide comes next, and showing it.
#pragma once

#include <memory>

#include <platform/gdiplus.h>
#include <platform/user.h>

namespace slideshow {

// The slide after `index` in a list of `count`: index + 1, or after the last
// one 0 when `repeat` is set and the list has slides; -1 when the show ends
// there (past the end without repeat, or an empty list).
int next_slide_index(int index, int count, bool repeat);

// Makes the file at `path` the current image and paints it before returning:
// the old image is released first, so one decoded image is held at a time; a
// file that does not decode stays held as an image of no size.
void show_slide(HWND window, std::unique_ptr<Gdiplus::Bitmap>& current, LPCWSTR path);

}  // namespace slideshow
