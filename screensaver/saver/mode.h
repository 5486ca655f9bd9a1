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
  HWND parent = nullptr;  // the preview's parent window
};

// "s": full screen; "p" with the decimal handle of an existing window:
// preview inside it, with a handle naming no window full screen; "c",
// anything else or nothing: settings.
ModeChoice choose_mode(LPCWSTR arguments);

}  // namespace screensaver
