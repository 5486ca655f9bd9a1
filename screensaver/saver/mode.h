// Which of the screen-saver modes a command line asks for.
#pragma once

#include <platform/atl.h>

namespace screensaver {

enum class Mode { Settings, Preview, FullScreen };

// The words of the arguments (the command line after the program name), cut
// at blanks and colons: the mode word without its leading slashes and then
// hyphens, in lower case, and the word after it (empty when there is none).
struct ModeWords {
  CString mode;
  CString next;
};
ModeWords split_mode_words(LPCWSTR arguments);

struct ModeChoice {
  Mode mode = Mode::Settings;
  // Preview: its parent. Full screen: the window of another program the show
  // is drawn into (a screen-saver daemon's), or null for a window of its own.
  HWND parent = nullptr;
};

// A window handle written in decimal or with "0x" in hexadecimal; null for
// anything else.
HWND parse_handle(LPCWSTR word);

// "s": full screen; "p" with the handle of an existing window: preview
// inside it, with a handle naming no window full screen; "c", anything else
// or nothing: settings. As a screen-saver daemon's display mode: "root" draws
// the show into the daemon's window (`saver_window`, the text of its
// XSCREENSAVER_WINDOW variable) and "window-id" with a handle into that
// window; "s" too draws into the daemon's window when there is one. Without
// an existing window to draw into, these are the show of its own.
ModeChoice choose_mode(LPCWSTR arguments, LPCWSTR saver_window = nullptr);

}  // namespace screensaver
