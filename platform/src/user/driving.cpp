/*
 * Picks the main window: the recorded one while it lives, else the first top-level non-dialog not
 * being destroyed.
 */
#include "user/driving.h"

#include "user/user_state.h"

namespace platform::user {

HWND main_window() {
  auto& st = state();
  if (get(st.main_window)) return st.main_window;
  for (HWND t : st.top_levels)
    if (Window* w = get(t); w && !w->destroying && !is_dialog_window(t)) return t;
  return nullptr;
}

}  // namespace platform::user
