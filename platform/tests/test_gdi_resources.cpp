// Bitmap resources and what a DC says of the screen.
#include <gtest/gtest.h>
#include <platform/gdi.h>
#include <platform/resources.h>

#include "backend/backend.h"

namespace {

// The table is a function-level static, so the pointer the fixture registers stays valid between
// tests. Id 205 is listed but its file does not exist, while 204 is not listed at all, which gives
// two separate ways to fail.
const platform::ResourceTable& table() {
  // test_bitmap.png: 4 x 2, left half white, right half black.
  static const platform::ResourceTable t{.bitmaps = {{203, "test_bitmap.png"}, {205, "no_such.png"}}};
  return t;
}

// The resource table is global state, so it is installed before each test and cleared afterwards
// to keep it from reaching other tests.
class GdiResources : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_resource_table(&table()); }
  void TearDown() override { platform::set_resource_table(nullptr); }
};

TEST_F(GdiResources, LoadBitmapGivesTheResourcePixels) {
  HBITMAP b = LoadBitmapW(nullptr, MAKEINTRESOURCEW(203));
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 4);
  EXPECT_EQ(bm.bmHeight, 2);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ old = SelectObject(dc, b);
  EXPECT_EQ(GetPixel(dc, 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(0, 0, 0));
  SelectObject(dc, old);
  DeleteDC(dc);

  // The texture brush of a window background: tiles from the corner.
  HBRUSH brush = CreatePatternBrush(b);
  EXPECT_TRUE(DeleteObject(b));  // the brush keeps its own copy
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP canvas = CreateCompatibleBitmap(mem, 10, 4);
  old = SelectObject(mem, canvas);
  RECT r{0, 0, 10, 4};
  ASSERT_TRUE(FillRect(mem, &r, brush));
  // The 4-pixel tile repeats across 10 columns, so 0, 1, 4, 5, 8 and 9 are white. Row 3 lies in
  // the second vertical repeat of the 2-pixel-high tile.
  for (int x = 0; x < 10; ++x)
    EXPECT_EQ(GetPixel(mem, x, 3), x % 4 < 2 ? RGB(255, 255, 255) : RGB(0, 0, 0)) << x;
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(canvas);
  DeleteObject(brush);
}

TEST_F(GdiResources, MissingBitmapsGiveNull) {
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(204)), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(LoadBitmapW(nullptr, MAKEINTRESOURCEW(205)), nullptr);  // its file is not there
  // Looks up by name instead of by number; the table holds numbers alone.
  EXPECT_EQ(LoadBitmapW(nullptr, u"WOOD"), nullptr);
}

// A screen with facts unlike the defaults.
class OddScreen : public platform::Backend {
 public:
  const char* name() const override { return "odd"; }
  SIZE screen_size() override { return {1280, 1024}; }
  int bits_per_pixel() override { return 16; }
  int refresh_rate() override { return 75; }
};

TEST(GdiDeviceCaps, ReportTheScreen) {
  // set_backend hands back the backend it replaces. It is kept and restored at the end, or later
  // tests would see this odd screen.
  auto previous = platform::set_backend(std::make_unique<OddScreen>());
  HDC dc = CreateCompatibleDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 1280);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1024);
  EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 16);
  EXPECT_EQ(GetDeviceCaps(dc, VREFRESH), 75);
  // OddScreen supplies no resolution, so 96 does not come from its overrides.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
  // An unknown DC reports 0, not the screen's width.
  EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x77), HORZRES), 0);
  DeleteDC(dc);
  platform::set_backend(std::move(previous));
}

}  // namespace
