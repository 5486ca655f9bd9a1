// The module and the settings dialog in-process: what start-up needs from
// the resources, and the dialog's icons and caption.
#include <gtest/gtest.h>

#include <platform/resources.h>

#include "aplikace.h"
#include "backend/headless/headless_backend.h"
#include "dlg_nastaveni.h"
#include "registry_fixture.h"

// The module object the program's sources refer to (main.cpp defines it in
// the program).
Aplikace aplikace;

namespace {

TEST(SlideshowModule, AMissingTitleOrIconEndsStartUpWithEHandle) {
  platform::ResourceTable no_title = platform::program_resources();
  no_title.strings.clear();
  platform::ResourceTable no_icon = platform::program_resources();
  no_icon.icons.clear();
  for (const platform::ResourceTable* table : {&no_title, &no_icon}) {
    platform::set_resource_table(table);
    EXPECT_EQ(aplikace.PreMessageLoop(SW_SHOW), E_HANDLE) << (table == &no_title ? "no title" : "no icon");
    platform::set_resource_table(nullptr);
    aplikace.PostMessageLoop();
  }
}

TEST(SlideshowModule, TheSettingsDialogCarriesTheIconsAndTheCaption) {
  HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
  aplikace.m_velkaIkona =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_IKONA), IMAGE_ICON, 32, 32, LR_DEFAULTCOLOR));
  aplikace.m_malaIkona =
      static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_IKONA), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR));
  ASSERT_NE(aplikace.m_velkaIkona, nullptr);
  ASSERT_NE(aplikace.m_malaIkona, nullptr);
  SIZE big{}, small{};
  ASSERT_TRUE(platform::icon_size(aplikace.m_velkaIkona, &big));
  ASSERT_TRUE(platform::icon_size(aplikace.m_malaIkona, &small));
  EXPECT_EQ(big.cx, 32);
  EXPECT_EQ(small.cy, 16);

  DlgNastaveni dialog;
  HWND hwnd = dialog.Create(nullptr);
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0)), aplikace.m_velkaIkona);
  EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0)), aplikace.m_malaIkona);
  WCHAR caption[64];
  GetWindowTextW(hwnd, caption, 64);
  EXPECT_EQ(std::u16string(caption), u"Slideshow - Nastavení");
  DestroyWindow(hwnd);
  aplikace.PostMessageLoop();
}

// OK in the settings dialog when the store cannot be written.
class UnsavedSettings : public RegistryTest {};

TEST_F(UnsavedSettings, OkSaysSoInABoxWithTheProgramsTitle) {
  expect_ok_reports_unsaved_settings<DlgNastaveni>(dir_, u"Slideshow");
}

}  // namespace
