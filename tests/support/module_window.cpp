/*
 * Empties the calling thread's message queue without blocking, and reads single window pixels
 * back.
 */
#include "module_window.h"

#include <platform/gdi.h>

namespace program_test {

void settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

uint32_t shown_pixel(HWND hwnd, int x, int y) {
  HDC dc = GetDC(hwnd);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(hwnd, dc);
  // COLORREF holds red in its lowest byte, so the channels are put together anew.
  return (uint32_t(GetRValue(c)) << 16) | (uint32_t(GetGValue(c)) << 8) | GetBValue(c);
}

}  // namespace program_test
