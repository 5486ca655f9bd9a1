// Backing stores, erasing with the class brush, the paint clip, composition.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include <platform/gdi.h>

#include "user/user_state.h"
#include "user_test_support.h"
#include "window_class.h"

using namespace user_test;

namespace {

COLORREF fill_colour = RGB(0, 0, 255);

LRESULT CALLBACK filling_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    RECT r;
    GetClientRect(h, &r);
    HBRUSH b = CreateSolidBrush(fill_colour);
    FillRect(dc, &r, b);  // the whole client area; the clip keeps it to the update
    DeleteObject(b);
    EndPaint(h, &ps);
    return 0;
  }
  return DefWindowProcW(h, m, wp, lp);
}

class UserPaint : public UserTest {
 protected:
  void SetUp() override {
    UserTest::SetUp();
    static bool registered = false;
    if (!registered) {
      registered = test_support::register_window_class(u"FillTest", filling_proc,
                                                       test_support::color_brush(COLOR_WINDOW)) != 0;
    }
  }
  HWND popup(const char16_t* cls, int w, int h) {
    HWND hwnd = CreateWindowExW(0, cls, u"", WS_POPUP | WS_VISIBLE, 0, 0, w, h, nullptr, nullptr,
                                nullptr, nullptr);
    made_.push_back(hwnd);
    return hwnd;
  }
  COLORREF shown(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
};

TEST_F(UserPaint, DefaultPaintErasesWithTheClassBrush) {
  HWND h = make_window(WS_POPUP | WS_VISIBLE, 40, 30);
  // Something else there first.
  HDC dc = GetDC(h);
  RECT all{0, 0, 40, 30};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc, &all, red);
  DeleteObject(red);
  ReleaseDC(h, dc);
  EXPECT_EQ(shown(h, 5, 5), RGB(255, 0, 0));
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(h, 5, 5), GetSysColor(COLOR_WINDOW));
  // A solid brush set as the class background later.
  HBRUSH green = CreateSolidBrush(RGB(0, 255, 0));
  SetClassLongPtrW(h, GCLP_HBRBACKGROUND, reinterpret_cast<LONG_PTR>(green));
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  EXPECT_EQ(shown(h, 39, 29), RGB(0, 255, 0));
  SetClassLongPtrW(h, GCLP_HBRBACKGROUND, COLOR_WINDOW + 1);
  DeleteObject(green);
}

TEST_F(UserPaint, PaintIsClippedToTheUpdateRectangle) {
  fill_colour = RGB(255, 255, 255);
  HWND h = popup(u"FillTest", 40, 30);
  UpdateWindow(h);
  EXPECT_EQ(shown(h, 20, 15), RGB(255, 255, 255));
  fill_colour = RGB(0, 0, 255);
  RECT part{10, 10, 20, 20};
  InvalidateRect(h, &part, FALSE);
  UpdateWindow(h);
  EXPECT_EQ(shown(h, 15, 15), RGB(0, 0, 255));
  EXPECT_EQ(shown(h, 5, 5), RGB(255, 255, 255));
  EXPECT_EQ(shown(h, 25, 15), RGB(255, 255, 255));
  // Two invalidations paint their union's bounding box in one WM_PAINT.
  fill_colour = RGB(255, 0, 0);
  RECT a{0, 0, 5, 5}, b{30, 20, 35, 25};
  InvalidateRect(h, &a, FALSE);
  InvalidateRect(h, &b, FALSE);
  RECT update;
  EXPECT_TRUE(GetUpdateRect(h, &update, FALSE));
  EXPECT_EQ(update.right, 35);
  EXPECT_EQ(update.bottom, 25);
  UpdateWindow(h);
  EXPECT_EQ(shown(h, 20, 12), RGB(255, 0, 0));
  EXPECT_EQ(shown(h, 38, 28), RGB(255, 255, 255));
  EXPECT_FALSE(GetUpdateRect(h, &update, FALSE));
}

TEST_F(UserPaint, ValidateRectCancelsThePaint) {
  HWND h = make_window(WS_POPUP | WS_VISIBLE, 40, 30);
  pump();
  take_rows();
  InvalidateRect(h, nullptr, TRUE);
  ValidateRect(h, nullptr);
  pump();
  EXPECT_TRUE(take_rows().empty());
}

TEST_F(UserPaint, StoreFollowsTheClientSize) {
  HWND h = popup(u"FillTest", 40, 30);
  UpdateWindow(h);
  SetWindowPos(h, nullptr, 0, 0, 80, 60, SWP_NOMOVE | SWP_NOZORDER);
  fill_colour = RGB(0, 0, 255);
  UpdateWindow(h);
  EXPECT_EQ(shown(h, 79, 59), RGB(0, 0, 255));
  auto* w = platform::user::get(h);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(cairo_image_surface_get_width(w->store), 80);
  EXPECT_EQ(cairo_format_t(cairo_image_surface_get_format(w->store)), CAIRO_FORMAT_RGB24);
}

// The VmFlags of the mapping that holds `p`; empty when none does.
std::string mapping_flags(const void* p) {
  const auto at = reinterpret_cast<uintptr_t>(p);
  std::ifstream smaps("/proc/self/smaps");
  bool inside = false;
  for (std::string line; std::getline(smaps, line);) {
    uintptr_t lo = 0, hi = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> lo >> dash >> hi && dash == '-' && line.find(':') > line.find(' ')) {
      inside = lo <= at && at < hi;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return {};
}

// A window's store of a megabyte or more lies in whole huge pages, advised
// so, and the pages go back with the window; a small one stays on the heap.
TEST_F(UserPaint, BigStoresLieInHugePagesAndGoBackWithTheWindow) {
  constexpr uintptr_t kHugePage = uintptr_t(2) << 20;
  fill_colour = RGB(0, 0, 255);
  HWND big = popup(u"FillTest", 800, 600);
  UpdateWindow(big);
  EXPECT_EQ(shown(big, 799, 599), RGB(0, 0, 255));
  auto* w = platform::user::get(big);
  ASSERT_NE(w, nullptr);
  unsigned char* pixels = cairo_image_surface_get_data(w->store);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(pixels) % kHugePage, 0u);
  // The advice is taken only where the kernel has huge pages at all.
  if (access("/sys/kernel/mm/transparent_hugepage", F_OK) == 0) {
    EXPECT_NE(mapping_flags(pixels).find(" hg"), std::string::npos) << mapping_flags(pixels);
  }

  // A new size is a new mapping, with what was shown; the old one is gone.
  SetWindowPos(big, nullptr, 0, 0, 1000, 700, SWP_NOMOVE | SWP_NOZORDER);
  EXPECT_EQ(shown(big, 799, 599), RGB(0, 0, 255));
  unsigned char* grown = cairo_image_surface_get_data(w->store);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(grown) % kHugePage, 0u);
  unsigned char resident = 0;
  if (grown != pixels) EXPECT_NE(mincore(pixels, 4096, &resident), 0) << "the old store is still mapped";

  HWND small = popup(u"FillTest", 40, 30);
  UpdateWindow(small);
  EXPECT_EQ(mapping_flags(cairo_image_surface_get_data(platform::user::get(small)->store)).find(" hg"),
            std::string::npos);

  DestroyWindow(big);
  EXPECT_NE(mincore(grown, 4096, &resident), 0) << "the store outlived its window";
}

// A screenshot shows the children over their parent, at their places.
TEST_F(UserPaint, CompositionPutsChildrenOnTop) {
  fill_colour = RGB(255, 255, 255);
  HWND parent = popup(u"FillTest", 60, 40);
  UpdateWindow(parent);
  ASSERT_EQ(shown(parent, 5, 5), RGB(255, 255, 255));
  HWND child = CreateWindowExW(0, u"FillTest", u"", WS_CHILD | WS_VISIBLE, 20, 10, 10, 10, parent,
                               reinterpret_cast<HMENU>(3), nullptr, nullptr);
  fill_colour = RGB(0, 0, 255);
  UpdateWindow(child);
  cairo_surface_t* img = platform::user::compose(parent);
  cairo_surface_flush(img);
  auto px = [&](int x, int y) {
    return reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(img) +
                                       y * cairo_image_surface_get_stride(img))[x] & 0xFFFFFF;
  };
  EXPECT_EQ(px(25, 15), 0x0000FFu);
  EXPECT_EQ(px(5, 5), 0xFFFFFFu);
  EXPECT_EQ(px(30, 20), 0xFFFFFFu);
  cairo_surface_destroy(img);
  ShowWindow(child, SW_HIDE);
  img = platform::user::compose(parent);
  cairo_surface_flush(img);
  EXPECT_EQ(px(25, 15), 0xFFFFFFu);
  cairo_surface_destroy(img);
}

TEST_F(UserPaint, EraseBackgroundResultSetsFErase) {
  // No class brush: WM_ERASEBKGND does nothing and returns 0, so the paint
  // is told to erase itself.
  static BOOL seen_erase = -1;
  test_support::register_window_class(u"NoBrush", [](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_PAINT) {
      PAINTSTRUCT ps;
      BeginPaint(h, &ps);
      seen_erase = ps.fErase;
      EndPaint(h, &ps);
      return 0;
    }
    return DefWindowProcW(h, m, wp, lp);
  });
  HWND h = popup(u"NoBrush", 10, 10);
  UpdateWindow(h);
  EXPECT_EQ(seen_erase, TRUE);
  DestroyWindow(h);
  UnregisterClassW(u"NoBrush", nullptr);
}

}  // namespace
