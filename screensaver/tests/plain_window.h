// A plain window of this process to stand for another program's window (the
// system's preview parent, a window the show runs over).
#pragma once

#include <platform/user.h>

namespace screensaver_test {

HWND plain_window(int x, int y, int w, int h, DWORD style);

}  // namespace screensaver_test
