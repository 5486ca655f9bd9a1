/*
 * Works out a list's top row from plain integers, with no window or state of its own.
 */
#include "controls/list_rows.h"

#include <algorithm>

#include <platform/user.h>

namespace platform::controls {

int clamp_top(int top, int count, int page) {
  return std::clamp(top, 0, std::max(0, count - page));
}

int top_showing(int top, int index, int page) {
  if (index < top) return index;
  // Top 0, page 5 and row 7 give 3.
  if (index >= top + page) return index - page + 1;
  return top;
}

int wheel_top(int top, WPARAM wheel, int count, int page) {
  return clamp_top(top - GET_WHEEL_DELTA_WPARAM(wheel) / WHEEL_DELTA * 3, count, page);
}

}  // namespace platform::controls
