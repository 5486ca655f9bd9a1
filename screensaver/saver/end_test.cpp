/*
 * Decides whether the mouse moved enough, sign-extending both packed coordinates so negative
 * positions compare correctly.
 */
#include "saver/end_test.h"

#include <cstdlib>

namespace screensaver {

bool moved_far_enough(POINT reference, LPARAM lparam) {
  const int x = static_cast<short>(LOWORD(lparam));
  const int y = static_cast<short>(HIWORD(lparam));
  return std::abs(x - reference.x) > 3 && std::abs(y - reference.y) > 3;
}

}  // namespace screensaver
