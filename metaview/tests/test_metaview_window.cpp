// The viewer's module and main window in-process on the headless backend:
// its class record and resources, the list along the bottom as the window is
// resized, and the image released before GDI+ goes down.
#include <gtest/gtest.h>

#include <platform/commctrl.h>
#include <platform/gdi.h>
#include <platform/resources.h>
#include <platform/utf.h>

#include "../aplikace.h"
#include "backend/backend.h"
#include "backend/headless/headless_backend.h"
#include "user/describe.h"
#include "module_window.h"
#include "pictures.h"
#include "program_support.h"
#include "resource_checks.h"
#include "temp_dir.h"

namespace {

using metaview_test::kWorkspace;
using program_test::Picture;

constexpr uint32_t kRed = 0xE02010;

TEST(MetaviewResources, ClassRecordAndResourcesAreTheProgramsOwn) {
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"Metaview",
                                    GetSysColorBrush(COLOR_APPWORKSPACE), 202);
  for (int size : {32, 48}) {
    // The sky of the pictured photograph, and a transparent corner.
    EXPECT_EQ(program_test::icon_pixel(201, size, size * 6 / 32, size * 4 / 32), 0xFF78B4EBu) << size;
    EXPECT_EQ(program_test::icon_pixel(201, size, 0, 0) >> 24, 0u) << size;
  }
  program_test::expect_string(100, u"Metaview");
  program_test::expect_menu(
      202, {{u"&Soubor", {{u"&Otevřít", 32768}, {u"&Zavřít", 32769}, {nullptr, 0}, {u"&Konec", 32770}}}});
}

class MetaviewWindow : public program_test::ModuleWindow<Aplikace> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ModuleWindow::SetUp());
    ASSERT_NO_FATAL_FAILURE(program_test::write_solid_image(dir_.path("photo.png"), 320, 240, kRed, u"image/png"));
    list_ = GetDlgItem(hwnd_, 1);
    ASSERT_NE(list_, nullptr);
  }
  void open(const std::string& name) {
    platform::headless_backend()->queue_answer(
        {platform::HeadlessBackend::AnswerKind::open_file, platform::to_utf16(dir_.path(name))});
    SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(32768, 0), 0);
    settle();
  }
  // The list's rectangle in the main window's client coordinates.
  RECT list_place() {
    RECT r;
    GetWindowRect(list_, &r);
    MapWindowPoints(nullptr, hwnd_, reinterpret_cast<LPPOINT>(&r), 2);
    return r;
  }
  // The client area as shown, children included.
  Picture shown() {
    const std::string file = dir_.path("shown.png");
    EXPECT_TRUE(platform::user::write_client_png(hwnd_, file));
    Picture p;
    EXPECT_TRUE(program_test::read_png(file, &p));
    return p;
  }

  program_test::TempDir dir_;
  HWND list_ = nullptr;
};

TEST_F(MetaviewWindow, ListHasTwoHeadedColumnsAlongTheBottomOfTheClientArea) {
  EXPECT_EQ(GetWindowLongW(hwnd_, GWL_STYLE) & (WS_CLIPSIBLINGS | WS_CLIPCHILDREN),
            WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
  const DWORD style = static_cast<DWORD>(GetWindowLongW(list_, GWL_STYLE));
  EXPECT_EQ(style & (WS_CHILD | WS_VISIBLE | LVS_TYPEMASK | LVS_SHOWSELALWAYS),
            static_cast<DWORD>(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS));
  const std::pair<std::u16string, int> columns[] = {{u"Položka", 170}, {u"Obsah", 300}};
  for (int i = 0; i < 2; ++i) {
    WCHAR text[32] = {};
    LVCOLUMNW c = {};
    c.mask = LVCF_TEXT | LVCF_WIDTH;
    c.pszText = text;
    c.cchTextMax = 32;
    ASSERT_TRUE(SendMessageW(list_, LVM_GETCOLUMNW, i, reinterpret_cast<LPARAM>(&c)));
    EXPECT_EQ(std::u16string(text), columns[i].first);
    EXPECT_EQ(c.cx, columns[i].second);
  }
  EXPECT_FALSE(SendMessageW(list_, LVM_GETCOLUMNW, 2, 0));

  RECT r = list_place();
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 262);
  EXPECT_EQ(r.right, 484);
  EXPECT_EQ(r.bottom, 542);
  platform::input::resized(hwnd_, SIZE{600, 700});
  settle();
  r = list_place();
  EXPECT_EQ(r.top, 420);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 700);
}

TEST_F(MetaviewWindow, ClientLowerThan282PixelsShowsNoPicture) {
  open("photo.png");
  ASSERT_NE(app_.m_obrazek, nullptr);
  // One row of picture area: the photo shrinks to a single pixel at (241, 0).
  platform::input::resized(hwnd_, SIZE{484, 283});
  settle();
  Picture p = shown();
  EXPECT_EQ(p.pixel(241, 0), kRed);
  EXPECT_EQ(p.count(0, 0, 484, 283, kRed), 1);

  for (int height : {282, 281, 200}) {
    platform::input::resized(hwnd_, SIZE{484, height});
    settle();
    p = shown();
    EXPECT_EQ(p.count(0, 0, 484, height, kRed, 60), 0) << height;
    // The list keeps its height; when the client is lower, its top is above it.
    RECT r = list_place();
    EXPECT_EQ(r.top, height - 280) << height;
    EXPECT_EQ(r.bottom, height) << height;
  }
  EXPECT_EQ(p.count(0, 0, 484, 200, kWorkspace), 0);  // all list, no background
}

TEST_F(MetaviewWindow, ClosingTheWindowReleasesTheImageBeforeGdiplusGoesDown) {
  open("photo.png");
  ASSERT_NE(app_.m_obrazek, nullptr);
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(32770, 0), 0);
  EXPECT_TRUE(IsWindow(hwnd_));  // posted
  app_.RunMessageLoop();
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(app_.PostMessageLoop(), S_OK);
  ended_ = true;
  EXPECT_EQ(app_.m_obrazek, nullptr);
  end_gdiplus();
  EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 0u);
}

}  // namespace
