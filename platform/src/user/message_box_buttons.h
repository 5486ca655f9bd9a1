// The buttons each message-box type has, for every backend: which ones, in
// what order, which is the default and which answers the close box.
#pragma once

#include <vector>

#include <platform/types.h>

namespace platform {

// The buttons of a message box style, left to right; `default_id` is the
// MB_DEFBUTTONn one (the first when there is no such button); `close_id`
// answers the close box and Esc (0: the box cannot be closed that way).
struct MessageBoxButtons {
  struct Button {
    const char* label;  // "_" before the access key
    int id;
  };
  std::vector<Button> list;
  int default_id = 0;
  int close_id = 0;

  bool has(int id) const {
    for (const Button& b : list)
      if (b.id == id) return true;
    return false;
  }
};
MessageBoxButtons message_box_buttons(UINT style);

}  // namespace platform
