// A program's module and main window run in-process on the headless backend:
// started before each test, closed and shut down after it, with the queue
// run by hand and the window's pixels read back.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include <platform/gdiplus.h>
#include <platform/user.h>

namespace program_test {

// Runs the queue until nothing is left (posted drops, paints).
void settle();

// What `hwnd` shows at client (x, y), as 0xRRGGBB.
uint32_t shown_pixel(HWND hwnd, int x, int y);

// `App` is the program's module object (PreMessageLoop, RunMessageLoop,
// PostMessageLoop, m_hWnd). The test holds a GDI+ session of its own for
// the images it makes, around the module's.
template <typename App>
class ModuleWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    ASSERT_EQ(app_.PreMessageLoop(SW_SHOWNORMAL), S_OK);
    hwnd_ = app_.m_hWnd;
    ASSERT_TRUE(IsWindow(hwnd_));
    program_test::settle();  // the first paint
  }
  void TearDown() override {
    if (IsWindow(hwnd_)) {
      PostMessageW(hwnd_, WM_CLOSE, 0, 0);
      app_.RunMessageLoop();
    }
    if (!ended_) app_.PostMessageLoop();
    end_gdiplus();
  }
  // Ends the test's own GDI+ session; after the module's, this is the last
  // shutdown, which counts what was leaked.
  void end_gdiplus() {
    if (token_) Gdiplus::GdiplusShutdown(token_);
    token_ = 0;
  }

  void settle() { program_test::settle(); }
  uint32_t shown(int x, int y) const { return shown_pixel(hwnd_, x, y); }

  App app_;
  HWND hwnd_ = nullptr;
  bool ended_ = false;  // the test ran PostMessageLoop itself

 private:
  ULONG_PTR token_ = 0;
};

}  // namespace program_test
