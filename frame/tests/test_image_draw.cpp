// Images drawn fitted into an area, and the two paints built on that, read
// back from a bitmap and from a window on the headless backend.
#include <gtest/gtest.h>

#include <memory>

#include "backend/backend.h"
#include "backend/headless/headless_backend.h"
#include "frame/image_draw.h"
#include "gdiplus_session.h"

namespace {

constexpr Gdiplus::ARGB kRed = 0xFFFF0000, kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF;

std::unique_ptr<Gdiplus::Bitmap> solid(INT w, INT h, Gdiplus::ARGB colour) {
  auto b = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  Gdiplus::Graphics(b.get()).Clear(Gdiplus::Color(colour));
  return b;
}

Gdiplus::ARGB at(Gdiplus::Bitmap& b, INT x, INT y) {
  Gdiplus::Color c;
  b.GetPixel(x, y, &c);
  return c.GetValue();
}

class ImageDraw : public frame_test::GdiplusSession {
 protected:
  void SetUp() override {
    previous_ = platform::set_backend(std::make_unique<platform::HeadlessBackend>());
    GdiplusSession::SetUp();
  }
  void TearDown() override {
    if (window_) DestroyWindow(window_);
    GdiplusSession::TearDown();
    platform::set_backend(std::move(previous_));
  }

  // The image, the brush and the paint the test window uses.
  enum class Paint { Fitted, OnBackground };
  static inline Paint paint_ = Paint::Fitted;
  static inline Gdiplus::Image* image_ = nullptr;
  static inline HBRUSH background_ = nullptr;

  static LRESULT CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_PAINT) {
      if (paint_ == Paint::OnBackground) return frame::paint_on_background(h, image_, background_);
      if (frame::paint_fitted(h, image_)) return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
  }

  // A visible popup whose client area is `w` x `h`, painted at once.
  HWND show(int w, int h) {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(WNDCLASSEXW);
    wc.lpfnWndProc = proc;
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1));
    wc.lpszClassName = u"FrameImageDraw";
    RegisterClassExW(&wc);
    window_ = CreateWindowExW(0, u"FrameImageDraw", nullptr, WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                              nullptr, nullptr);
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    return window_;
  }

  COLORREF shown(int x, int y) {
    HDC dc = GetDC(window_);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(window_, dc);
    return c;
  }

  std::unique_ptr<platform::Backend> previous_;
  HWND window_ = nullptr;
};

TEST_F(ImageDraw, DrawsTheWholeImageIntoTheFittedRectangle) {
  auto canvas = solid(100, 50, kWhite);
  auto image = solid(20, 10, kRed);
  image->SetPixel(19, 9, Gdiplus::Color(kBlue));  // marks the far corner
  {
    Gdiplus::Graphics g(canvas.get());
    EXPECT_EQ(frame::draw_fitted(g, image.get(), 100, 50, frame::FitPlacement::Centred), Gdiplus::Ok);
  }
  // Natural size, centred: (40, 20) to (60, 30).
  EXPECT_EQ(at(*canvas, 40, 20), kRed);
  EXPECT_EQ(at(*canvas, 59, 29), kBlue);
  EXPECT_EQ(at(*canvas, 39, 20), kWhite);
  EXPECT_EQ(at(*canvas, 60, 29), kWhite);

  // A wider image is scaled down to the width and keeps to the top-left corner.
  auto wide = solid(200, 20, kRed);
  auto second = solid(100, 50, kWhite);
  {
    Gdiplus::Graphics g(second.get());
    EXPECT_EQ(frame::draw_fitted(g, wide.get(), 100, 50, frame::FitPlacement::TopLeft), Gdiplus::Ok);
  }
  EXPECT_EQ(at(*second, 0, 0), kRed);
  EXPECT_EQ(at(*second, 99, 9), kRed);
  EXPECT_EQ(at(*second, 50, 10), kWhite);

  // An explicit destination is filled whole, whatever the image's own size.
  auto third = solid(100, 50, kWhite);
  {
    Gdiplus::Graphics g(third.get());
    EXPECT_EQ(frame::draw_image(g, image.get(), frame::FitRect{10, 5, 40, 20}), Gdiplus::Ok);
  }
  EXPECT_EQ(at(*third, 10, 5), kRed);
  EXPECT_EQ(at(*third, 49, 24), kBlue);
  EXPECT_EQ(at(*third, 50, 24), kWhite);
}

TEST_F(ImageDraw, FittedPaintShowsTheImageCentredOrLeavesTheClassBrush) {
  auto image = solid(400, 100, kRed);
  image_ = image.get();
  paint_ = Paint::Fitted;
  show(200, 100);
  // Scaled to 200 x 50, centred from y = 25.
  EXPECT_EQ(shown(5, 30), RGB(255, 0, 0));
  EXPECT_EQ(shown(199, 74), RGB(255, 0, 0));
  EXPECT_EQ(shown(5, 10), GetSysColor(COLOR_WINDOW));
  EXPECT_EQ(shown(5, 80), GetSysColor(COLOR_WINDOW));

  // Without an image the default procedure validates and the brush shows.
  image_ = nullptr;
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(5, 30), GetSysColor(COLOR_WINDOW));
  EXPECT_FALSE(GetUpdateRect(window_, nullptr, FALSE));
  EXPECT_FALSE(frame::paint_fitted(window_, nullptr));
}

TEST_F(ImageDraw, PaintOnBackgroundCoversEveryPixel) {
  auto image = solid(20, 10, kBlue);
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  background_ = green;
  paint_ = Paint::OnBackground;
  image_ = image.get();
  show(100, 50);
  EXPECT_EQ(shown(40, 20), RGB(0, 0, 255));
  EXPECT_EQ(shown(59, 29), RGB(0, 0, 255));
  EXPECT_EQ(shown(0, 0), RGB(0, 255, 0));
  EXPECT_EQ(shown(60, 29), RGB(0, 255, 0));

  // No image yet, or one without size: the bare background.
  image_ = nullptr;
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(50, 25), RGB(0, 255, 0));
  Gdiplus::Bitmap empty(u"/nonexistent/none.png");
  image_ = &empty;
  RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(50, 25), RGB(0, 255, 0));
  image_ = nullptr;
  DestroyWindow(window_);
  window_ = nullptr;
  DeleteObject(green);
}

}  // namespace
