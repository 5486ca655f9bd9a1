// The module in-process: the preview inside a window of this process (as
// the system's window would be), the second start, and what start-up needs
// from the resources.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

#include <platform/gdi.h>
#include <platform/resources.h>
#include <platform/utf.h>

#include "aplikace.h"
#include "backend/headless/headless_backend.h"
#include "dlg_nastaveni.h"
#include "plain_window.h"
#include "registry_fixture.h"

// The module object the program's sources refer to (main.cpp defines it in
// the program).
Aplikace aplikace;

namespace {

using screensaver_test::plain_window;

COLORREF pixel(HWND window, int x, int y) {
  HDC dc = GetDC(window);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(window, dc);
  return c;
}

int channel_gap(COLORREF a, COLORREF b) {
  return std::max({std::abs(int(GetRValue(a)) - int(GetRValue(b))), std::abs(int(GetGValue(a)) - int(GetGValue(b))),
                   std::abs(int(GetBValue(a)) - int(GetBValue(b)))});
}

TEST(ScreensaverModule, PreviewFillsTheParentWithThePictureAndTheName) {
  // A small parent, as a settings page shows it: the picture is scaled down.
  HWND parent = plain_window(40, 30, 152, 112, WS_POPUP | WS_VISIBLE);
  ASSERT_NE(parent, nullptr);
  aplikace.m_argumenty = platform::to_utf16("/p " + std::to_string(reinterpret_cast<uintptr_t>(parent))).c_str();
  ASSERT_EQ(aplikace.PreMessageLoop(SW_SHOW), S_OK);

  HWND preview = GetWindow(parent, GW_CHILD);
  ASSERT_NE(preview, nullptr);
  WCHAR text[64] = {};
  GetClassNameW(preview, text, 64);
  EXPECT_EQ(std::u16string(text), u"ScreensaverNahled");
  GetWindowTextW(preview, text, 64);
  EXPECT_EQ(std::u16string(text), u"ScreensaverNahled");
  EXPECT_TRUE(IsWindowVisible(preview));
  EXPECT_EQ(GetWindowLongW(preview, GWL_STYLE) & WS_CHILD, static_cast<LONG>(WS_CHILD));
  RECT r;
  GetClientRect(preview, &r);
  EXPECT_EQ(r.right, 152);
  EXPECT_EQ(r.bottom, 112);
  UpdateWindow(preview);

  // 246 x 185 in 152 x 112: 148 x 112 at (2, 0), button face on both sides.
  const COLORREF face = GetSysColor(COLOR_BTNFACE);
  EXPECT_EQ(pixel(preview, 0, 60), face);
  EXPECT_EQ(pixel(preview, 151, 60), face);
  Gdiplus::Bitmap* picture = Gdiplus::Bitmap::FromResource(_AtlBaseModule.GetModuleInstance(), MAKEINTRESOURCEW(203));
  ASSERT_EQ(picture->GetWidth(), 246u);
  ASSERT_EQ(picture->GetHeight(), 185u);
  Gdiplus::Color hill;
  picture->GetPixel(49, 102, &hill);  // the near hill, one flat colour
  delete picture;
  EXPECT_LE(channel_gap(pixel(preview, 2 + 49 * 148 / 246, 102 * 112 / 185), RGB(hill.GetR(), hill.GetG(), hill.GetB())),
            8);
  EXPECT_NE(pixel(preview, 3, 60), face);

  // The name in strong yellow, centred near the top, and nowhere low down.
  auto yellow_in_rows = [&](int top, int bottom) {
    int n = 0;
    for (int y = top; y < bottom; ++y)
      for (int x = 2; x < 150; ++x)
        if (channel_gap(pixel(preview, x, y), 0x0020FFFF) < 40) ++n;
    return n;
  };
  EXPECT_GT(yellow_in_rows(6, 26), 20);
  EXPECT_EQ(yellow_in_rows(0, 6), 0);
  EXPECT_EQ(yellow_in_rows(40, 112), 0);

  // The system ends the preview by destroying its parent: the loop ends.
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(preview));
  MSG msg;
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE))
    if (msg.message == WM_QUIT) quit = true;
  EXPECT_TRUE(quit);
  EXPECT_EQ(aplikace.PostMessageLoop(), S_OK);
  EXPECT_EQ(aplikace.m_gdiplusToken, 0u);
}

TEST(ScreensaverModule, ASecondStartBesideARunningShowDoesNothing) {
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.hInstance = _AtlBaseModule.GetModuleInstance();
  wc.lpszClassName = u"ScreensaverHlavni";
  ASSERT_NE(RegisterClassExW(&wc), 0);
  HWND running = CreateWindowExW(0, u"ScreensaverHlavni", nullptr, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 wc.hInstance, nullptr);
  ASSERT_NE(running, nullptr);
  for (const char16_t* arguments : {u"/s", u"/c", u""}) {
    aplikace.m_argumenty = arguments;
    EXPECT_EQ(aplikace.PreMessageLoop(SW_SHOW), S_FALSE);
    // Nothing was started.
    EXPECT_EQ(aplikace.m_gdiplusToken, 0u);
    EXPECT_EQ(aplikace.m_velkaIkona, nullptr);
    aplikace.PostMessageLoop();
  }
  DestroyWindow(running);
  UnregisterClassW(u"ScreensaverHlavni", wc.hInstance);
}

TEST(ScreensaverModule, AMissingIconEndsStartUpWithEHandle) {
  platform::ResourceTable no_icon = platform::program_resources();
  no_icon.icons.clear();
  platform::set_resource_table(&no_icon);
  aplikace.m_argumenty = u"/s";
  EXPECT_EQ(aplikace.PreMessageLoop(SW_SHOW), E_HANDLE);
  platform::set_resource_table(nullptr);
  aplikace.PostMessageLoop();
}

// OK in the settings dialog when the store cannot be written.
class UnsavedSettings : public RegistryTest {};

TEST_F(UnsavedSettings, OkSaysSoInABoxWithTheProgramsTitle) {
  expect_ok_reports_unsaved_settings<DlgNastaveni>(dir_, u"Screensaver");
}

}  // namespace
