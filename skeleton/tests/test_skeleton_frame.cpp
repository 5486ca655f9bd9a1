// The skeleton's module and main window, run in-process on the headless backend.
#include <gtest/gtest.h>

#include <platform/resources.h>

#include "../aplikace.h"
#include "resource_checks.h"

namespace {

TEST(SkeletonFrame, ClassRecordHoldsTheProgramsValues) {
  CWndClassInfo& info = Aplikace::GetWndClassInfo();
  EXPECT_EQ(&info, &Aplikace::GetWndClassInfo());  // one record, filled once
  const WNDCLASSEXW& wc = info.m_wc;
  EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEXW));
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  program_test::expect_class_record(wc, u"Skeleton", reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(6)), 201);
  ASSERT_NE(wc.hIcon, nullptr);
  SIZE size{};
  ASSERT_TRUE(platform::icon_size(wc.hIcon, &size));
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(info.m_lpszOrigName, nullptr);
  EXPECT_EQ(info.m_lpszCursorID, IDC_ARROW);
  EXPECT_TRUE(info.m_bSystemCursor);
}

TEST(SkeletonFrame, ResourcesAreTheProgramsOwn) {
  program_test::expect_string(100, u"Skeleton");
  program_test::expect_menu(201, {{u"&Program", {{u"&Konec", 32768}}}});
  // Both icon images exist and decode at their own sizes: the title bar of
  // the pictured window, and a transparent corner.
  for (int size : {32, 48}) {
    EXPECT_EQ(program_test::icon_pixel(202, size, size / 2, size * 5 / 32), 0xFF3264C8u) << size;
    EXPECT_EQ(program_test::icon_pixel(202, size, 0, 0) >> 24, 0u) << size;
  }
}

// Start-up, the "&Konec" command and shut-down of one module object.
TEST(SkeletonFrame, StartsCentredAndEndsThroughKonec) {
  Aplikace app;
  // The show command is ignored: the window opens in its normal state.
  ASSERT_EQ(app.PreMessageLoop(SW_SHOWMINIMIZED), S_OK);
  HWND hwnd = app.m_hWnd;
  ASSERT_TRUE(IsWindow(hwnd));
  EXPECT_EQ(app.GetLockCount(), 1);
  EXPECT_NE(app.m_gdiplusToken, 0u);
  EXPECT_TRUE(app.m_titulek == u"Skeleton");

  RECT r;
  GetWindowRect(hwnd, &r);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(r.right - r.left, 800);
  EXPECT_EQ(r.bottom - r.top, 600);
  // The tests' screen: 1024 x 768, the work area the whole of it.
  ASSERT_EQ(work.right - work.left, 1024);
  ASSERT_EQ(work.bottom - work.top, 768);
  EXPECT_EQ(r.left, 112);
  EXPECT_EQ(r.top, 84);
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_FALSE(IsIconic(hwnd));
  WCHAR caption[32];
  GetWindowTextW(hwnd, caption, 32);
  EXPECT_EQ(std::u16string(caption), u"Skeleton");
  WCHAR class_name[32];
  GetClassNameW(hwnd, class_name, 32);
  EXPECT_EQ(std::u16string(class_name), u"Skeleton");

  // The class menu: "&Program" with "&Konec".
  HMENU bar = GetMenu(hwnd);
  ASSERT_NE(bar, nullptr);
  HMENU program = GetSubMenu(bar, 0);
  ASSERT_NE(program, nullptr);
  EXPECT_EQ(GetMenuItemID(program, 0), 32768u);

  // A command whose low word is 32768 closes the window through WM_CLOSE;
  // the loop ends with WM_QUIT from WM_DESTROY.
  EXPECT_EQ(app.SendMessage(WM_COMMAND, MAKEWPARAM(32768, 1), 0), 0);
  EXPECT_TRUE(IsWindow(hwnd));  // posted, not yet handled
  app.RunMessageLoop();
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_EQ(app.m_hWnd, nullptr);
  EXPECT_EQ(app.PostMessageLoop(), S_OK);
  EXPECT_EQ(app.m_gdiplusToken, 0u);
  EXPECT_EQ(app.GetLockCount(), 0);
}

}  // namespace
