// Shows a window inside a window of another program, as a screen saver's
// preview does: `e2e_embed_probe ID` with the other window's id. Prints
// "foreign W H" (its size, or "no foreign" and ends with 3 when there is no
// such window), paints its client area blue, and prints "close" and "end" when
// the other window goes away.
#include <cstdlib>
#include <string>

#include <platform/gdi.h>
#include <platform/user.h>

#include "backend/backend.h"
#include "probe_common.h"

using probe::say;

namespace {

LRESULT CALLBACK proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_PAINT) {
    RECT r;
    GetClientRect(h, &r);
    probe::paint_solid(h, r, RGB(0, 0, 255));
    return 0;
  }
  return probe::default_proc(h, msg, wp, lp);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  const char* arg = std::getenv("E2E_FOREIGN");
  uintptr_t foreign = arg ? std::strtoull(arg, nullptr, 10) : 0;
  RECT parent{};
  if (!platform::backend().foreign_window(foreign, &parent)) {
    say("no foreign");
    return 3;
  }
  say("foreign " + std::to_string(parent.right) + " " + std::to_string(parent.bottom));

  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = proc;
  wc.hInstance = instance;
  wc.lpszClassName = u"EmbedProbe";
  if (!RegisterClassExW(&wc)) return 1;
  HWND h = CreateWindowExW(0, u"EmbedProbe", u"", WS_POPUP, 0, 0, 60, 24, nullptr, nullptr,
                           instance, nullptr);
  if (!h) return 2;
  // Until the layer creates children of foreign windows itself, the test puts
  // the window's surface into the other window by hand.
  platform::backend().surface_destroy(h);
  platform::SurfaceInfo info;
  info.client = {10, 0, 70, 24};
  info.outer = info.client;
  info.style = WS_CHILD;
  info.foreign_parent = foreign;
  if (!platform::backend().surface_create(h, info)) return 4;
  ShowWindow(h, SW_SHOW);
  platform::backend().surface_show(h, platform::ShowState::normal);
  say("ready");
  return probe::run_messages();
}
