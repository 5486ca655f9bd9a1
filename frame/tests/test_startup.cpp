// The start-up steps against a resource table of the test's own: the title,
// the icon pair and the texture brush, each present and missing.
#include <gtest/gtest.h>

#include <cstdlib>

#include <platform/atl.h>
#include <platform/gdi.h>
#include <platform/resources.h>

#include "frame/startup.h"

namespace {

// kMissing must stay out of every table in SetUp, since the failure cases depend on it.
constexpr UINT kTitle = 100, kIcon = 202, kTexture = 203, kMissing = 999;

class Startup : public ::testing::Test {
 protected:
  void SetUp() override {
    table_.strings = {{kTitle, u"Ukázka"}};
    table_.icons = {{kIcon, {"frame_tile.png"}}};
    table_.bitmaps = {{kTexture, "frame_tile.png"}};
    // The table is passed by pointer, so it is a member that lives through the test body, and
    // TearDown withdraws it before the fixture is destroyed.
    platform::set_resource_table(&table_);
  }
  void TearDown() override { platform::set_resource_table(nullptr); }
  platform::ResourceTable table_;
};

TEST_F(Startup, ProgramStartLoadsTheTitleAndAGdiplusSessionThatStopForgets) {
  CString title;
  ULONG_PTR token = 0;
  ASSERT_TRUE(frame::start_program(kTitle, title, &token));
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(title)), u"Ukázka");
  EXPECT_NE(token, 0u);
  // The session is live: a bitmap can be made.
  {
    // The inner block destroys the bitmap before stop_gdiplus, because GDI+ objects must be gone
    // before the library shuts down.
    Gdiplus::Bitmap b(1, 1, PixelFormat32bppARGB);
    EXPECT_EQ(b.GetLastStatus(), Gdiplus::Ok);
  }
  frame::stop_gdiplus(token);
  // Stopping writes 0 back into the caller's token, which is what lets the second stop pass and
  // the same variable serve for the next start.
  EXPECT_EQ(token, 0u);
  frame::stop_gdiplus(token);  // a second stop is harmless

  // A missing title stays empty; the start still succeeds.
  CString none;
  ASSERT_TRUE(frame::start_program(kMissing, none, &token));
  EXPECT_TRUE(none.IsEmpty());
  frame::stop_gdiplus(token);
}

TEST_F(Startup, ProgramStartWithoutTitleStartsGdiplus) {
  ULONG_PTR token = 0;
  ASSERT_TRUE(frame::start_program(&token));
  EXPECT_NE(token, 0u);
  frame::stop_gdiplus(token);
}

class Okno : public CWindowImpl<Okno> {
 public:
  // The empty map handles nothing, so messages fall through to the default window procedure,
  // including the text and icon messages these tests send.
  BEGIN_MSG_MAP(Okno)
  END_MSG_MAP()
};

TEST_F(Startup, MainWindowIsCreatedCentredAndShown) {
  Okno okno;
  ASSERT_TRUE(frame::show_main_window(okno, 300, 200, u"Okno", WS_OVERLAPPEDWINDOW));
  EXPECT_TRUE(IsWindowVisible(okno.m_hWnd));
  EXPECT_FALSE(IsIconic(okno.m_hWnd));
  WCHAR text[16] = {};
  GetWindowTextW(okno.m_hWnd, text, 16);
  EXPECT_EQ(std::u16string(text), u"Okno");
  RECT r{}, work{};
  GetWindowRect(okno.m_hWnd, &r);
  // Margins are measured inside the work area, which leaves out the taskbar. If it were 1001
  // pixels wide, a 300-pixel window would have margins of 350 and 351, hence the tolerance of 1.
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  EXPECT_EQ(r.right - r.left, 300);
  EXPECT_EQ(r.bottom - r.top, 200);
  // Centred: equal margins, give or take the odd pixel.
  EXPECT_LE(std::abs((r.left - work.left) - (work.right - r.right)), 1);
  EXPECT_LE(std::abs((r.top - work.top) - (work.bottom - r.bottom)), 1);
  // The window's procedure leads back to the C++ object, so the window has to go before okno
  // leaves scope.
  okno.DestroyWindow();

  // A window that cannot be created (a child without a parent) is reported.
  Okno sirotek;
  EXPECT_FALSE(frame::show_main_window(sirotek, 300, 200, u"", WS_CHILD));
  EXPECT_EQ(sirotek.m_hWnd, nullptr);
}

TEST_F(Startup, DialogLabelSetsBothIconsAndTheCaption) {
  Okno okno;
  RECT rect = {0, 0, 10, 10};
  HWND window = okno.Create(nullptr, rect, u"", WS_POPUP);
  ASSERT_NE(window, nullptr);
  frame::label_dialog(window, kIcon, kTitle);
  const LRESULT large = SendMessageW(window, WM_GETICON, ICON_BIG, 0);
  EXPECT_NE(large, 0);
  // label_dialog puts one and the same icon in both slots, unlike set_window_icons below, which
  // takes a handle for each.
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), large);
  WCHAR text[16] = {};
  GetWindowTextW(window, text, 16);
  EXPECT_EQ(std::u16string(text), u"Ukázka");

  HICON a = nullptr, b = nullptr;
  ASSERT_TRUE(frame::load_icons(kIcon, &a, &b));
  frame::set_window_icons(window, a, b);
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_BIG, 0), reinterpret_cast<LRESULT>(a));
  EXPECT_EQ(SendMessageW(window, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(b));
  // A window does not take ownership of icons set on it. It is destroyed first so that it never
  // refers to a deleted icon.
  DestroyWindow(window);
  frame::destroy_icons(a, b);
}

TEST_F(Startup, IconsComeAtBothSizesOrNotAtAll) {
  HICON large = nullptr, small = nullptr;
  ASSERT_TRUE(frame::load_icons(kIcon, &large, &small));
  SIZE size{};
  ASSERT_TRUE(platform::icon_size(large, &size));
  EXPECT_EQ(size.cx, 32);
  ASSERT_TRUE(platform::icon_size(small, &size));
  EXPECT_EQ(size.cx, 16);
  frame::destroy_icons(large, small);
  EXPECT_EQ(large, nullptr);
  EXPECT_EQ(small, nullptr);
  frame::destroy_icons(large, small);  // nothing left to destroy

  // Both handles are null from destroy_icons here, and a failed load must leave them so, with no
  // half-filled pair to release.
  EXPECT_FALSE(frame::load_icons(kMissing, &large, &small));
  EXPECT_EQ(large, nullptr);
  EXPECT_EQ(small, nullptr);
}

TEST_F(Startup, PatternBrushTilesTheBitmapOrIsNull) {
  HBRUSH brush = frame::load_pattern_brush(kTexture);
  ASSERT_NE(brush, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(dc, 4, 4);
  HGDIOBJ old = SelectObject(dc, target);
  RECT all{0, 0, 4, 4};
  // The probes at columns 2 and 3 and at row 3 check the pattern away from the origin as well as
  // at it.
  FillRect(dc, &all, brush);
  EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 3, 0), RGB(0, 255, 0));
  EXPECT_EQ(GetPixel(dc, 2, 3), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 3, 3), RGB(255, 255, 255));
  // A bitmap cannot be deleted while it is selected into a device context, so the old one goes
  // back first.
  SelectObject(dc, old);
  DeleteObject(target);
  DeleteDC(dc);
  // The caller owns the brush and must delete it.
  EXPECT_TRUE(DeleteObject(brush));

  EXPECT_EQ(frame::load_pattern_brush(kMissing), nullptr);
}

}  // namespace
