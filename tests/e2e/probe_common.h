// What the end-to-end probe programs share: a line on stdout the moment it is
// said (the test reads it while the program runs), a window procedure's
// common end, and the message loop.
#pragma once

#include <cstdio>
#include <string>

#include <platform/gdi.h>
#include <platform/user.h>

namespace probe {

inline void say(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

inline std::string num(long v) { return std::to_string(v); }

// The paint of a probe window: the rectangle filled with one colour, which a
// screenshot finds.
inline void paint_solid(HWND h, const RECT& r, COLORREF colour) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  HBRUSH brush = CreateSolidBrush(colour);
  FillRect(dc, &r, brush);
  DeleteObject(brush);
  EndPaint(h, &ps);
}

// What a probe window does with the messages it has no case of its own for:
// says "close" before it closes, and ends the message loop when destroyed.
inline LRESULT default_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_CLOSE) say("close");
  if (msg == WM_DESTROY) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Runs the message loop until the quit message, then says "end".
inline int run_messages() {
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  say("end");
  return 0;
}

}  // namespace probe
