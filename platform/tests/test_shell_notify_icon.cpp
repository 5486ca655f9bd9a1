// Notification-area icons reach the backend and change member by member.
#include <gtest/gtest.h>
#include <platform/shell.h>

#include "backend/headless/headless_backend.h"

namespace {

// Each test runs against a fresh headless backend: SetUp installs it and keeps the one it
// replaces, and TearDown puts that one back.
class ShellNotifyIcon : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<platform::HeadlessBackend>();
    // Taken before the move, which gives up ownership; afterwards this plain pointer is the test's
    // way to look inside the installed backend.
    headless = b.get();
    previous = platform::set_backend(std::move(b));
  }
  void TearDown() override { platform::set_backend(std::move(previous)); }
  platform::HeadlessBackend* headless = nullptr;
  std::unique_ptr<platform::Backend> previous;
};

TEST_F(ShellNotifyIcon, AddModifyDelete) {
  HWND window = reinterpret_cast<HWND>(0x1230);
  HICON icon = reinterpret_cast<HICON>(0x4560);
  NOTIFYICONDATAW d{};
  d.cbSize = sizeof d;
  d.hWnd = window;
  d.uID = 1;
  d.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  d.uCallbackMessage = 0x8001;
  d.hIcon = icon;
  std::u16string tip = u"Displayctl Demo";
  // Copies the 15 characters without a terminator; the zeroed struct supplies it.
  std::copy(tip.begin(), tip.end(), d.szTip);
  ASSERT_TRUE(Shell_NotifyIconW(NIM_ADD, &d));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, &d));  // once per window and id

  // Held by reference, so the later modify and delete calls show through it.
  auto& shown = headless->tray_icons();
  ASSERT_EQ(shown.size(), 1u);
  const platform::TrayIcon& t = shown.begin()->second;
  EXPECT_EQ(t.hwnd, window);
  EXPECT_EQ(t.id, 1u);
  EXPECT_EQ(t.callback_message, 0x8001u);
  EXPECT_EQ(t.icon, icon);
  EXPECT_EQ(t.tip, tip);

  // Only NIF_TIP is named, so the zero icon and callback message in this struct must not overwrite
  // the stored ones.
  NOTIFYICONDATAW change{};
  change.hWnd = window;
  change.uID = 1;
  change.uFlags = NIF_TIP;
  change.szTip[0] = u'x';
  ASSERT_TRUE(Shell_NotifyIconW(NIM_MODIFY, &change));
  EXPECT_EQ(shown.begin()->second.tip, u"x");
  EXPECT_EQ(shown.begin()->second.icon, icon);  // not named, kept
  EXPECT_EQ(shown.begin()->second.callback_message, 0x8001u);

  NOTIFYICONDATAW remove{};
  remove.hWnd = window;
  remove.uID = 1;
  EXPECT_TRUE(Shell_NotifyIconW(NIM_DELETE, &remove));
  EXPECT_TRUE(shown.empty());
  // Once the icon is gone, its window and id match nothing, so deleting and modifying both fail.
  EXPECT_FALSE(Shell_NotifyIconW(NIM_DELETE, &remove));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_MODIFY, &change));
  EXPECT_FALSE(Shell_NotifyIconW(NIM_ADD, nullptr));
}

}  // namespace
