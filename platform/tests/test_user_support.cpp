/*
 * Gives the window tests a recording window class and a fresh headless backend for each test.
 * pump() marks the message it is about to dispatch, and recording_proc compares against that mark
 * to tell posted messages from sent ones. Both work through the one log(), which SetUp and
 * TearDown empty after draining the queue, so no rows pass from one test to the next.
 */
#include "user_test_support.h"

#include <platform/gdi.h>

namespace user_test {

Log& log() {
  static Log l;
  return l;
}

LRESULT CALLBACK recording_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  Log& l = log();
  if ((!l.only || l.only == h) && !Log::ignored(m)) {
    bool posted = false;
    // Only the first match during a dispatch counts as posted; the same message sent again from
    // inside the handler is logged as sent.
    if (l.dispatching && !l.dispatched_seen && l.dispatching->hwnd == h &&
        l.dispatching->message == m) {
      posted = true;
      l.dispatched_seen = true;
    }
    l.rows.push_back({m, posted, wp, lp});
  }
  return DefWindowProcW(h, m, wp, lp);
}

LPCWSTR recording_class() {
  static bool registered = false;
  if (!registered) {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_HREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = recording_proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"UserTest";
    registered = RegisterClassExW(&wc) != 0;
  }
  return u"UserTest";
}

void UserTest::SetUp() {
  auto b = std::make_unique<platform::HeadlessBackend>();
  headless_ = b.get();
  headless_->set_fault_handler([](const std::string& m) { ADD_FAILURE() << m; });
  platform::set_backend(std::move(b));
  recording_class();
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  log() = Log{};
}

void UserTest::TearDown() {
  log().only = nullptr;
  for (HWND h : made_)
    if (IsWindow(h)) DestroyWindow(h);
  MSG m;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) {
  }
  log() = Log{};
}

void UserTest::pump() {
  MSG m;
  // The bound ends the loop even when handling messages keeps producing new ones.
  for (int guard = 0; guard < 10000 && PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE); ++guard) {
    if (m.message == WM_QUIT) break;
    TranslateMessage(&m);
    log().dispatching = &m;
    log().dispatched_seen = false;
    DispatchMessageW(&m);
    log().dispatching = nullptr;
  }
}

HWND UserTest::make_window(DWORD style, int w, int h, DWORD ex_style) {
  HWND hwnd = CreateWindowExW(ex_style, recording_class(), u"Test", style, 0, 0, w, h, nullptr,
                              nullptr, nullptr, nullptr);
  EXPECT_NE(hwnd, nullptr);
  made_.push_back(hwnd);
  return hwnd;
}

}  // namespace user_test
