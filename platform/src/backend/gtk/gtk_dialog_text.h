// The plain rules behind the native dialogs: file patterns, the proposed
// path, the default extension, custom colours; the message-box buttons are
// the layer's, shared with the headless backend.
#pragma once

#include <string>
#include <vector>

#include <platform/types.h>

#include "user/message_box_buttons.h"

namespace platform::gtk {

// "*.bmp;*.JPG" as GTK glob patterns that ignore case ("*.[bB][mM][pP]");
// "*.*" matches every name, also names without a dot.
std::vector<std::string> glob_patterns(const std::u16string& patterns);

// The proposed path of a file dialog split into the folder to open and the
// name to propose; a name without a folder takes `initial_dir`. A folder
// left relative, or none at all, is taken in `working` (the process's
// working folder), where the platform's dialog opens then, instead of
// GTK's list of recent files.
struct ProposedPath {
  std::string folder;
  std::string name;
};
ProposedPath split_proposed(const std::string& initial, const std::string& initial_dir,
                            const std::string& working);

// `path` with ".ext" added when its name has no extension and ext is given.
std::string with_default_extension(const std::string& path, const std::string& ext);

// Puts `c` first among the custom colours unless it is one already; the
// oldest falls out.
void add_custom_color(COLORREF custom[16], COLORREF c);

using platform::MessageBoxButtons;
using platform::message_box_buttons;

}  // namespace platform::gtk
