// The headless test driver: runs a script's steps while the program's
// message loop waits, one step each time the queue is empty and nothing is
// due. README.md in this folder describes the steps.
#pragma once

#include <string>
#include <vector>

#include "backend/headless/script.h"

namespace platform::driver {

// Reads the script named by PLATFORM_SCRIPT (none: an empty script) and
// attaches it to the headless backend. False, with a message naming the
// line, when the file cannot be read or a line is malformed.
bool start_from_environment(std::string* error);
// Attaches these steps (tests).
void start(std::vector<script::Step> steps);
// The exit code of a run whose script did not do all it says: an answer no
// dialog took, a step aimed at a hidden or disabled control.
constexpr int kScriptNotDone = 3;
// After the program returned with `exit_code`: reports on stderr the steps
// that never ran, the answers no dialog took and the steps that did nothing;
// returns the exit code the process ends with (kScriptNotDone when an answer
// was left or a step did nothing, else `exit_code`).
int finish(int exit_code);

// The windows the steps act on: the main window (the first top-level window
// that was shown), the active dialog, and the one of them a step addresses.
HWND main_window();
HWND active_dialog();
HWND target_window();

}  // namespace platform::driver
