// The histogram module and main window in-process on the headless backend:
// the class record and resources, the minimum size, the layout on resizing.
#include <gtest/gtest.h>

#include <platform/gdi.h>

#include "../aplikace.h"
#include "module_window.h"
#include "resource_checks.h"

namespace {

TEST(HistogramResources, ClassRecordTitleAndMenuAreTheProgramsOwn) {
  program_test::expect_class_record(Aplikace::GetWndClassInfo().m_wc, u"HistogramUkazka",
                                    GetSysColorBrush(COLOR_WINDOW), 202);
  program_test::expect_palette_icons(201, "histogram");
  program_test::expect_string(100, u"Histogram");
  program_test::expect_menu(202,
                            {{u"Soubor", {{u"&Otevřít", 32769}, {u"&Zavřít", 32770}, {nullptr, 0}, {u"&Konec", 32768}}},
                             {u"Zobrazit",
                              {{u"&Histogram", 32771},
                               {u"&Histogram vážený", 32772},
                               {nullptr, 0},
                               {u"&Převod na stupně šedé", 32773},
                               {u"&Vážený převod na stupně šedé", 32774}}}});
}

class HistogramWindow : public program_test::ModuleWindow<Aplikace> {
 protected:
  // A solid image of 0xRRGGBB as the current image, with its histograms.
  void show_solid(int width, int height, uint32_t rgb) {
    auto bitmap = std::make_unique<Gdiplus::Bitmap>(width, height, PixelFormat24bppRGB);
    Gdiplus::Rect all(0, 0, width, height);
    Gdiplus::BitmapData data;
    ASSERT_EQ(bitmap->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data), Gdiplus::Ok);
    for (int y = 0; y < height; ++y) {
      auto* row = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
      for (int x = 0; x < width; ++x) {
        row[3 * x] = rgb & 0xFF;
        row[3 * x + 1] = (rgb >> 8) & 0xFF;
        row[3 * x + 2] = rgb >> 16;
      }
    }
    bitmap->UnlockBits(&data);
    app_.m_obrazek = std::move(bitmap);
    app_.SpocitejHistogramy(false);
  }
};

TEST_F(HistogramWindow, NeverNarrowerThanTheTwoHistogramColumns) {
  MINMAXINFO info{};
  SendMessageW(hwnd_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  EXPECT_EQ(info.ptMinTrackSize.x, 512 + 2 * GetSystemMetrics(SM_CXFRAME));
  EXPECT_EQ(info.ptMinTrackSize.y, 350);
}

TEST_F(HistogramWindow, LayoutFollowsTheClientSizeWithTheHistogramsAtTheBottom) {
  // A client area of 524 x 520: the picture area is 524 x 320.
  SetWindowPos(hwnd_, nullptr, 0, 0, 540, 578, SWP_NOMOVE | SWP_NOZORDER);
  settle();
  RECT client;
  GetClientRect(hwnd_, &client);
  ASSERT_EQ(client.right, 524);
  ASSERT_EQ(client.bottom, 520);

  // 1600 x 1200: the height limits, 426 x 320 at (49, 0).
  show_solid(1600, 1200, 0x3060C0);
  EXPECT_EQ(shown(60, 0), 0x3060C0u);
  EXPECT_EQ(shown(460, 319), 0x3060C0u);
  EXPECT_EQ(shown(47, 100), 0xFFFFFFu);
  EXPECT_EQ(shown(476, 100), 0xFFFFFFu);
  // The histograms' rows start at 320 and 420; the bars stand on 419 and 519.
  const int brightness = (0x30 + 0x60 + 0xC0) / 3;
  EXPECT_EQ(shown(brightness, 320), uint32_t(brightness * 0x010101));
  EXPECT_EQ(shown(brightness - 1, 320), 0x408080u);
  EXPECT_EQ(shown(256 + 0x30, 419), 0x300000u);
  EXPECT_EQ(shown(0x60, 420), 0x006000u);
  EXPECT_EQ(shown(256 + 0xC0, 519), 0x0000C0u);
  EXPECT_EQ(shown(256 + 0xC1, 519), 0x408080u);

  // 400 x 300 keeps its size: (62, 10).
  show_solid(400, 300, 0xE01020);
  EXPECT_EQ(shown(62, 10), 0xE01020u);
  EXPECT_EQ(shown(461, 309), 0xE01020u);
  EXPECT_EQ(shown(61, 10), 0xFFFFFFu);
  EXPECT_EQ(shown(62, 9), 0xFFFFFFu);
  EXPECT_EQ(shown(462, 309), 0xFFFFFFu);
  EXPECT_EQ(shown(461, 310), 0xFFFFFFu);
}

}  // namespace
