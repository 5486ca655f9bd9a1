// The skeleton's module and main window, run in-process on the headless backend.
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include <platform/resources.h>

#include "../aplikace.h"

namespace {

TEST(SkeletonFrame, ClassRecordHoldsTheProgramsValues) {
  CWndClassInfo& info = Aplikace::GetWndClassInfo();
  EXPECT_EQ(&info, &Aplikace::GetWndClassInfo());  // one record, filled once
  const WNDCLASSEXW& wc = info.m_wc;
  EXPECT_EQ(wc.cbSize, sizeof(WNDCLASSEXW));
  EXPECT_EQ(wc.style, 0x000Au);
  EXPECT_EQ(wc.cbClsExtra, 0);
  EXPECT_EQ(wc.cbWndExtra, 0);
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(6)));
  EXPECT_EQ(wc.lpszMenuName, MAKEINTRESOURCEW(201));
  EXPECT_EQ(std::u16string(wc.lpszClassName), u"Skeleton");
  ASSERT_NE(wc.hIcon, nullptr);
  EXPECT_EQ(wc.hIconSm, wc.hIcon);
  SIZE size{};
  ASSERT_TRUE(platform::icon_size(wc.hIcon, &size));
  EXPECT_EQ(size.cx, 32);
  EXPECT_EQ(info.m_lpszOrigName, nullptr);
  EXPECT_EQ(info.m_lpszCursorID, IDC_ARROW);
  EXPECT_TRUE(info.m_bSystemCursor);
}

TEST(SkeletonFrame, ResourcesAreTheProgramsOwn) {
  WCHAR title[32];
  EXPECT_EQ(LoadStringW(nullptr, 100, title, 32), 8);
  EXPECT_EQ(std::u16string(title), u"Skeleton");
  const platform::MenuResource* menu = platform::find_menu_resource(201);
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->items.size(), 1u);
  EXPECT_EQ(std::u16string(menu->items[0].text), u"&Program");
  ASSERT_EQ(menu->items[0].items.size(), 1u);
  EXPECT_EQ(std::u16string(menu->items[0].items[0].text), u"&Konec");
  EXPECT_EQ(menu->items[0].items[0].id, 32768u);
  // Both icon images exist and decode at their own sizes.
  for (int size : {32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(202), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    cairo_surface_t* picture = platform::icon_surface(icon, size);
    ASSERT_NE(picture, nullptr);
    // The title bar of the pictured window, and a transparent corner.
    cairo_surface_flush(picture);
    const unsigned char* data = cairo_image_surface_get_data(picture);
    int stride = cairo_image_surface_get_stride(picture);
    uint32_t title, corner;
    std::memcpy(&title, data + (size * 5 / 32) * stride + 4 * (size / 2), 4);
    std::memcpy(&corner, data, 4);
    EXPECT_EQ(title, 0xFF3264C8u) << size;
    EXPECT_EQ(corner >> 24, 0u) << size;
    DestroyIcon(icon);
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
