// A window class of a test's own procedure.
#pragma once

#include <platform/user.h>

namespace test_support {

// Registers `proc` as the class `name`, with a background brush when given
// (a COLOR_* + 1 value or a real brush); what RegisterClassExW answers, so 0
// once the class exists.
inline ATOM register_window_class(LPCWSTR name, WNDPROC proc, HBRUSH background = nullptr) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hbrBackground = background;
  wc.lpszClassName = name;
  return RegisterClassExW(&wc);
}

// The brush value of system colour `index` for a class record.
inline HBRUSH color_brush(int index) { return reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(index + 1)); }

}  // namespace test_support
