// A fresh headless backend per test, a window class that records the
// messages it gets, and a pump that tells posted from sent messages.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/user.h>

#include "backend/headless/headless_backend.h"

namespace user_test {

struct Row {
  UINT message;
  bool posted;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
  // Compare wParam and lParam only when asked to.
  bool check_params = false;
};

inline bool operator==(const Row& a, const Row& b) {
  if (a.message != b.message || a.posted != b.posted) return false;
  if (a.check_params || b.check_params) return a.wparam == b.wparam && a.lparam == b.lparam;
  return true;
}

inline std::ostream& operator<<(std::ostream& os, const Row& r) {
  return os << "{0x" << std::hex << r.message << (r.posted ? " posted" : " sent") << " wp=0x"
            << r.wparam << " lp=0x" << r.lparam << std::dec << "}";
}

// Rows as Wine's message tests write them: {message, posted?} or with
// parameters {message, posted?, wParam, lParam, true}.
using Rows = std::vector<Row>;

struct Log {
  Rows rows;
  HWND only = nullptr;  // record only this window's messages (null: all)
  const MSG* dispatching = nullptr;
  bool dispatched_seen = false;
  // Messages that are noise for these tables.
  static bool ignored(UINT m) {
    return m == WM_GETTEXT || m == WM_GETTEXTLENGTH || m == WM_NCHITTEST || m == WM_SETCURSOR ||
           m == WM_GETICON || m == WM_NCPAINT;
  }
};

Log& log();

LRESULT CALLBACK recording_proc(HWND h, UINT m, WPARAM wp, LPARAM lp);

// Registers the recording class once ("UserTest", COLOR_WINDOW + 1 background).
LPCWSTR recording_class();

class UserTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  platform::HeadlessBackend& headless() { return *headless_; }
  // Retrieves and dispatches until nothing is left (paints and due timers
  // included), without waiting.
  void pump();
  // A top-level recording window.
  HWND make_window(DWORD style = WS_OVERLAPPEDWINDOW, int w = 500, int h = 600,
                   DWORD ex_style = 0);
  Rows take_rows() {
    Rows r;
    r.swap(log().rows);
    return r;
  }
  std::vector<HWND> made_;
  platform::HeadlessBackend* headless_ = nullptr;
};

}  // namespace user_test
