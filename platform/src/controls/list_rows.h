// Which rows of a list are in view: the list box's and the list view's
// scrolling, on row indices and a page of `page` whole rows.
#pragma once

#include <platform/types.h>

namespace platform::controls {

// `top` kept within 0 .. count - page (0 while every row fits).
int clamp_top(int top, int count, int page);
// The top row that brings row `index` into view, moving as little as it can.
int top_showing(int top, int index, int page);
// The top row after a turn of the wheel (the wParam of WM_MOUSEWHEEL): three
// rows a notch, within the list.
int wheel_top(int top, WPARAM wheel, int count, int page);

}  // namespace platform::controls
