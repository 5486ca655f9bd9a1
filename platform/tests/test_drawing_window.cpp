// GDI+ on a real window's paint DC: what a paint handler draws is what the
// window shows.
#include <platform/gdi.h>
#include <platform/gdiplus.h>

#include "user_test_support.h"
#include "window_class.h"

namespace {

using namespace Gdiplus;

COLORREF shown(HWND h, int x, int y) {
  HDC dc = GetDC(h);
  COLORREF c = GetPixel(dc, x, y);
  ReleaseDC(h, dc);
  return c;
}

// Draws as the gallery does: a Graphics on the paint DC for each paint,
// deleted after EndPaint.
LRESULT CALLBACK gdiplus_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m != WM_PAINT) return DefWindowProcW(h, m, wp, lp);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(h, &ps);
  GpGraphics* g = nullptr;
  GdipCreateFromHDC(dc, &g);
  GpPen* pen = nullptr;
  GdipCreatePen1(0xFF000000, 1, UnitWorld, &pen);
  GdipDrawLineI(g, pen, 10, 10, 100, 10);
  GpBrush* hatch = nullptr;
  GdipCreateHatchBrush(HatchStyleDottedDiamond, 0xFFFF0000, 0xFF80FFFF, &hatch);
  GdipFillEllipseI(g, hatch, 40, 30, 100, 100);
  GdipDeleteBrush(hatch);
  GdipDeletePen(pen);
  EndPaint(h, &ps);
  GdipDeleteGraphics(g);
  return 0;
}

class DrawingWindow : public user_test::UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  void TearDown() override {
    GdiplusShutdown(token_);
    UserTest::TearDown();
  }
  ULONG_PTR token_ = 0;
};

TEST_F(DrawingWindow, PaintHandlerDrawsOnTheWindow) {
  static bool registered = test_support::register_window_class(
      u"DrawingGdiPlus", gdiplus_proc, test_support::color_brush(COLOR_WINDOW)) != 0;
  ASSERT_TRUE(registered);
  HWND h = CreateWindowExW(0, u"DrawingGdiPlus", u"", WS_POPUP | WS_VISIBLE, 0, 0, 200, 150, nullptr, nullptr,
                           nullptr, nullptr);
  ASSERT_NE(h, nullptr);
  made_.push_back(h);
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(h, 50, 10), RGB(0, 0, 0));
  EXPECT_EQ(shown(h, 50, 11), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(shown(h, 5, 5), GetSysColor(COLOR_WINDOW));
  // The hatch lies on the window's own pixel grid: (88, 80) is a dot of the
  // pattern, (89, 80) is not.
  EXPECT_EQ(shown(h, 88, 80), RGB(255, 0, 0));
  EXPECT_EQ(shown(h, 89, 80), RGB(128, 255, 255));
  EXPECT_EQ(shown(h, 41, 31), GetSysColor(COLOR_WINDOW));  // outside the circle
}

}  // namespace
