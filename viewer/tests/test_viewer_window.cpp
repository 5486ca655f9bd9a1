// The viewer's module and main window, run in-process on the headless backend.
#include <gtest/gtest.h>

#include <platform/gdi.h>
#include <platform/resources.h>

#include "../aplikace.h"
#include "backend/backend.h"
#include "backend/headless/headless_backend.h"
#include "module_window.h"
#include "pictures.h"
#include "resource_checks.h"
#include "temp_dir.h"

namespace {

using program_test::Picture;
using program_test::wide;

constexpr uint32_t kRed = 0xE02010;
constexpr uint32_t kBlue = 0x1030C0;

TEST(ViewerResources, ClassRecordAndResourcesAreTheProgramsOwn) {
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"Skeleton",
                                    reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)), 202);
  for (int size : {32, 48}) {
    HICON icon = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(201), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr) << size;
    EXPECT_NE(platform::icon_surface(icon, size), nullptr);
    DestroyIcon(icon);
  }
  program_test::expect_string(100, u"Viewer");
  program_test::expect_menu(
      202, {{u"&Soubor", {{u"&Otevřít", 32769}, {u"&Zavřít", 32770}, {nullptr, 0}, {u"&Konec", 32768}}}});

  // Bitmap 203: the 128 x 128 tile, stored without alpha (24 bits a pixel).
  program_test::expect_bitmap_size(203, 128, 128);
  Picture wood = program_test::embedded_png("wood.png");
  EXPECT_EQ(wood.width, 128);
  EXPECT_EQ(wood.height, 128);
  EXPECT_FALSE(wood.has_alpha);
}

// One started viewer per test, with fixture images in a temporary folder.
class ViewerWindow : public program_test::ModuleWindow<Aplikace> {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ModuleWindow::SetUp());
    program_test::write_solid_image(dir_.path("small.png"), 401, 301, kRed);
    program_test::write_solid_image(dir_.path("wide.png"), 1000, 300, kBlue);
    program_test::write_solid_image(dir_.path("exact.png"), 784, 542, kBlue);
    FILE* text = std::fopen(dir_.path("notes.txt").c_str(), "w");
    ASSERT_NE(text, nullptr);
    std::fputs("not an image\n", text);
    std::fclose(text);
    RECT client;
    GetClientRect(hwnd_, &client);
    // The headless screen's metrics: 800 x 600 outer, sizing frame, caption, menu bar.
    ASSERT_EQ(client.right, 784);
    ASSERT_EQ(client.bottom, 542);
  }
  void drop(const std::vector<std::string>& names) {
    std::vector<std::u16string> paths;
    for (const auto& n : names) paths.push_back(wide(dir_.path(n)));
    platform::input::drop_files(hwnd_, POINT{10, 10}, paths);
    settle();
  }
  uint32_t wood(int x, int y) { return wood_.pixel(x % 128, y % 128); }
  std::u16string path() const { return app_.m_cesta; }

  program_test::TempDir dir_;
  Picture wood_ = program_test::embedded_png("wood.png");
};

TEST_F(ViewerWindow, StartsWithTheBareTextureTiledFromTheCorner) {
  EXPECT_EQ(app_.m_obrazek, nullptr);
  EXPECT_EQ(path(), u"");
  for (POINT p : {POINT{0, 0}, POINT{127, 0}, POINT{128, 0}, POINT{0, 128}, POINT{300, 200}, POINT{783, 541}})
    EXPECT_EQ(shown(p.x, p.y), wood(p.x, p.y)) << p.x << "," << p.y;
}

TEST_F(ViewerWindow, SmallImageSitsCentredAtNaturalSizeOddPixelRightAndBottom) {
  drop({"small.png"});
  ASSERT_NE(app_.m_obrazek, nullptr);
  // (784 - 401) / 2 = 191 with 192 to the right; (542 - 301) / 2 = 120 with 121 below.
  EXPECT_EQ(shown(191, 120), kRed);
  EXPECT_EQ(shown(591, 420), kRed);
  EXPECT_EQ(shown(190, 120), wood(190, 120));
  EXPECT_EQ(shown(191, 119), wood(191, 119));
  EXPECT_EQ(shown(592, 420), wood(592, 420));
  EXPECT_EQ(shown(591, 421), wood(591, 421));
}

TEST_F(ViewerWindow, ImageOfTheClientsSizeFillsItAndLargerOnesShrinkWithTheirAspect) {
  drop({"exact.png"});
  EXPECT_EQ(shown(0, 0), kBlue);
  EXPECT_EQ(shown(783, 541), kBlue);

  // 1000 x 300 in 784 x 542: the width limits, 784 x 235 at (0, 153).
  drop({"wide.png"});
  EXPECT_EQ(shown(0, 160), kBlue);
  EXPECT_EQ(shown(783, 380), kBlue);
  EXPECT_EQ(shown(400, 152), wood(400, 152));
  EXPECT_EQ(shown(400, 388), wood(400, 388));
  EXPECT_LE(program_test::channel_difference(shown(400, 153), kBlue), 8);
  EXPECT_LE(program_test::channel_difference(shown(400, 387), kBlue), 8);
}

TEST_F(ViewerWindow, DropLoadsOnlyTheFirstFileAndAFailedLoadLeavesNoImage) {
  drop({"small.png", "wide.png", "exact.png"});
  ASSERT_NE(app_.m_obrazek, nullptr);
  EXPECT_EQ(app_.m_obrazek->GetWidth(), 401u);
  EXPECT_EQ(path(), wide(dir_.path("small.png")));

  // A text file: the image is gone, nothing is said, the path stays the last
  // image's, and the window keeps its pixels until it is next painted.
  drop({"notes.txt"});
  EXPECT_EQ(app_.m_obrazek, nullptr);
  EXPECT_EQ(path(), wide(dir_.path("small.png")));
  EXPECT_TRUE(platform::headless_backend()->message_boxes().empty());
  EXPECT_EQ(shown(300, 200), kRed);
  RedrawWindow(hwnd_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  EXPECT_EQ(shown(300, 200), wood(300, 200));

  // A drop with no files changes nothing.
  drop({"wide.png"});
  drop({});
  EXPECT_NE(app_.m_obrazek, nullptr);
}

TEST_F(ViewerWindow, ADroppedPathLongerThanTheBufferIsNotLoaded) {
  // The long name's first MAX_PATH - 1 characters name another picture.
  const std::string folder = dir_.path("");
  const std::string prefix = folder + "/" + std::string(MAX_PATH - 1 - folder.size() - 1 - 4, 'r') + ".png";
  ASSERT_EQ(prefix.size(), MAX_PATH - 1u);
  const std::string longer = prefix + "_jiny.png";
  program_test::write_solid_image(prefix, 401, 301, kRed);
  program_test::write_solid_image(longer, 40, 30, kBlue);
  drop({"exact.png"});
  std::vector<std::u16string> paths = {wide(longer)};
  platform::input::drop_files(hwnd_, POINT{10, 10}, paths);
  settle();
  ASSERT_NE(app_.m_obrazek, nullptr);
  EXPECT_EQ(app_.m_obrazek->GetWidth(), 784u);
  EXPECT_EQ(path(), wide(dir_.path("exact.png")));
  EXPECT_EQ(shown(300, 200), kBlue);
}

TEST_F(ViewerWindow, CloseCommandShowsTheBareBackgroundAndKeepsThePath) {
  drop({"small.png"});
  ASSERT_EQ(shown(300, 200), kRed);
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(32770, 0), 0);
  EXPECT_EQ(app_.m_obrazek, nullptr);
  EXPECT_EQ(shown(300, 200), wood(300, 200));  // repainted before the command returned
  EXPECT_EQ(path(), wide(dir_.path("small.png")));
  // Again with no image: only the background.
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(32770, 0), 0);
  EXPECT_EQ(shown(300, 200), wood(300, 200));
}

TEST_F(ViewerWindow, ResizingRepaintsFromTheDecodedImageWithTheTextureFixedToTheCorner) {
  drop({"wide.png"});
  const size_t objects = platform::gdi_object_count();
  const size_t dcs = platform::gdi_dc_count();
  // Narrower: 1000 x 300 in 500 x 400 is 500 x 150 at (0, 125).
  platform::input::resized(hwnd_, SIZE{500, 400});
  settle();
  EXPECT_EQ(shown(10, 124), wood(10, 124));
  EXPECT_EQ(shown(10, 130), kBlue);
  EXPECT_EQ(shown(499, 270), kBlue);
  EXPECT_EQ(shown(10, 276), wood(10, 276));
  // Each paint releases its memory DC and bitmap.
  EXPECT_EQ(platform::gdi_object_count(), objects);
  EXPECT_EQ(platform::gdi_dc_count(), dcs);
}

// The class redraws on width changes only; a change of the height alone
// must still leave the image centred in the whole new client area.
TEST_F(ViewerWindow, HeightOnlyResizeStillCentresTheImageInTheWholeArea) {
  drop({"small.png"});
  for (int height : {700, 400}) {
    SCOPED_TRACE(height);
    platform::input::resized(hwnd_, SIZE{784, height});
    settle();
    const int top = (height - 301) / 2;
    EXPECT_EQ(shown(300, top), kRed);
    EXPECT_EQ(shown(300, top + 300), kRed);
    EXPECT_EQ(shown(300, top - 1), wood(300, top - 1));
    EXPECT_EQ(shown(300, top + 301), wood(300, top + 301));
  }
}

TEST_F(ViewerWindow, ClosingTheWindowReleasesTheImageBeforeGdiplusGoesDown) {
  drop({"small.png"});
  ASSERT_NE(app_.m_obrazek, nullptr);
  SendMessageW(hwnd_, WM_COMMAND, MAKEWPARAM(32768, 0), 0);
  EXPECT_TRUE(IsWindow(hwnd_));  // posted
  app_.RunMessageLoop();
  EXPECT_FALSE(IsWindow(hwnd_));
  EXPECT_EQ(app_.m_obrazek, nullptr);
  EXPECT_EQ(app_.PostMessageLoop(), S_OK);
  ended_ = true;
  EXPECT_EQ(app_.m_pozadi, nullptr);
  end_gdiplus();
  EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 0u);
}

}  // namespace
