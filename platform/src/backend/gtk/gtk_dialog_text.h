// The plain rules behind the native dialogs: file patterns, the proposed
// path, the default extension, custom colours and message-box buttons.
#pragma once

#include <string>
#include <vector>

#include <platform/types.h>

namespace platform::gtk {

// "*.bmp;*.JPG" as GTK glob patterns that ignore case ("*.[bB][mM][pP]");
// "*.*" matches every name, also names without a dot.
std::vector<std::string> glob_patterns(const std::u16string& patterns);

// The proposed path of a file dialog split into the folder to open and the
// name to propose; a name without a folder takes `initial_dir`.
struct ProposedPath {
  std::string folder;
  std::string name;
};
ProposedPath split_proposed(const std::string& initial, const std::string& initial_dir);

// `path` with ".ext" added when its name has no extension and ext is given.
std::string with_default_extension(const std::string& path, const std::string& ext);

// Puts `c` first among the custom colours unless it is one already; the
// oldest falls out.
void add_custom_color(COLORREF custom[16], COLORREF c);

// The buttons of a message box style, left to right; `default_id` is the
// MB_DEFBUTTONn one; `close_id` answers the close box and Esc (0: the box
// cannot be closed that way).
struct MessageBoxButtons {
  struct Button {
    const char* label;
    int id;
  };
  std::vector<Button> list;
  int default_id = 0;
  int close_id = 0;
};
MessageBoxButtons message_box_buttons(UINT style);

}  // namespace platform::gtk
