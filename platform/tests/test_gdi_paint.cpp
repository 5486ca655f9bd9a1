// Device contexts, brushes, fills, block transfers and pixels, probed pixel
// by pixel.
#include <gtest/gtest.h>
#include <platform/gdi.h>

#include "gdi/dc_surface.h"

namespace {

// A memory DC with a fresh colour bitmap selected; cleans up after itself.
struct MemoryDc {
  // Members initialise in the order they are declared, so dc already exists when the constructor
  // hands it to CreateCompatibleBitmap and SelectObject. Keep dc, bitmap and old in this order.
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  MemoryDc(int w, int h) : bitmap(CreateCompatibleBitmap(dc, w, h)), old(SelectObject(dc, bitmap)) {}
  ~MemoryDc() {
    // The starting bitmap goes back first because a bitmap still selected into a DC refuses
    // deletion; by the time DeleteObject runs, no DC holds this one.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
};

// A window-like store with a surface DC on it.
struct StoreDc {
  // Declared before dc because the DC is created from it.
  cairo_surface_t* store;
  HDC dc;
  StoreDc(int w, int h)
      : store(cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h)), dc(platform::create_surface_dc(store, nullptr)) {}
  ~StoreDc() {
    // Taken down in reverse order of creation: the DC that draws on the store goes before the test
    // drops its reference to the store.
    platform::release_surface_dc(dc);
    cairo_surface_destroy(store);
  }
};

// ASSERT_TRUE returns from this helper alone, so the calling test runs on after a recorded
// failure. The macro also needs the function to return void.
void fill(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  ASSERT_TRUE(FillRect(dc, &r, b));
  DeleteObject(b);
}

TEST(GdiPaint, FillRectCoversLeftTopButNotRightBottomEdges) {
  MemoryDc m(10, 10);
  fill(m.dc, {0, 0, 10, 10}, RGB(255, 255, 255));
  // Right and bottom are exclusive, so columns 2 to 4 and rows 3 to 6 are painted. The probes at
  // (2,3) and (4,6) are opposite corners inside; the other three lie one pixel outside the right,
  // bottom and left edges.
  fill(m.dc, {2, 3, 5, 7}, RGB(10, 200, 30));
  EXPECT_EQ(GetPixel(m.dc, 2, 3), RGB(10, 200, 30));
  EXPECT_EQ(GetPixel(m.dc, 4, 6), RGB(10, 200, 30));
  EXPECT_EQ(GetPixel(m.dc, 5, 6), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(m.dc, 4, 7), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(m.dc, 1, 3), RGB(255, 255, 255));
}

TEST(GdiPaint, FillRectTakesSystemColourValuesAndStockBrushes) {
  MemoryDc m(4, 4);
  RECT r{0, 0, 4, 4};
  // FillRect accepts a system colour index plus one in place of a brush handle. The added one
  // keeps index 0 from looking like a null handle.
  struct Case {
    HBRUSH brush;
    COLORREF expected;
  } cases[] = {
      {reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1), GetSysColor(COLOR_WINDOW)},
      {reinterpret_cast<HBRUSH>(COLOR_BACKGROUND + 1), GetSysColor(COLOR_BACKGROUND)},
      {GetSysColorBrush(COLOR_APPWORKSPACE), GetSysColor(COLOR_APPWORKSPACE)},
      {GetSysColorBrush(COLOR_BTNFACE), GetSysColor(COLOR_BTNFACE)},
      {static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)), RGB(0, 0, 0)},
      {static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)), RGB(128, 128, 128)},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(FillRect(m.dc, &r, c.brush));
    EXPECT_EQ(GetPixel(m.dc, 3, 3), c.expected);
  }
  // A null brush paints nothing but is a brush.
  EXPECT_TRUE(FillRect(m.dc, &r, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
  // The grey left by the last table entry must still be there, so GRAY_BRUSH has to stay last in
  // the table or this expectation changes.
  EXPECT_EQ(GetPixel(m.dc, 3, 3), RGB(128, 128, 128));
}

TEST(GdiPaint, ClassicSystemColours) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), RGB(255, 255, 255));
  EXPECT_EQ(GetSysColor(COLOR_WINDOWTEXT), RGB(0, 0, 0));
  // Two names for one index, so they cannot differ.
  EXPECT_EQ(GetSysColor(COLOR_DESKTOP), GetSysColor(COLOR_BACKGROUND));
  EXPECT_NE(GetSysColor(COLOR_BACKGROUND), GetSysColor(COLOR_WINDOW));
  EXPECT_NE(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_APPWORKSPACE));
  // Asking twice gives the same handle: system colour brushes are shared, not made anew for each
  // call.
  EXPECT_EQ(GetSysColorBrush(COLOR_WINDOW), GetSysColorBrush(COLOR_WINDOW));
  // An index outside the table gives a null brush, while the colour query gives 0, which reads the
  // same as black.
  EXPECT_EQ(GetSysColorBrush(99), nullptr);
  EXPECT_EQ(GetSysColor(-1), 0u);
}

TEST(GdiPaint, BitBltCopiesExactlyAndOnlyWhereTheSourceHasPixels) {
  MemoryDc src(8, 8), dst(8, 8);
  // A source where every pixel differs.
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) SetPixel(src.dc, x, y, RGB(x * 30, y * 30, 7));
  // The filler has blue 3 and the source pixels have blue 7, so an untouched pixel cannot pass for
  // a copied one.
  fill(dst.dc, {0, 0, 8, 8}, RGB(1, 2, 3));

  // The block moves from (3,4) to (1,2), so each destination pixel takes the source pixel two to
  // the right and two down. Destination (1,2) gets source (3,4), which is RGB(90, 120, 7).
  ASSERT_TRUE(BitBlt(dst.dc, 1, 2, 4, 3, src.dc, 3, 4, SRCCOPY));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) {
      bool inside = x >= 1 && x < 5 && y >= 2 && y < 5;
      COLORREF want = inside ? RGB((x + 2) * 30, (y + 2) * 30, 7) : RGB(1, 2, 3);
      ASSERT_EQ(GetPixel(dst.dc, x, y), want) << x << "," << y;
    }

  // Source pixels beyond the bitmap's edge leave the destination alone.
  fill(dst.dc, {0, 0, 8, 8}, RGB(1, 2, 3));
  // Just columns and rows 6 and 7 exist from this origin, so a 2 x 2 block lands in the top left
  // corner and (1,1) gets source (7,7). The call still reports success although most of the
  // request has no source.
  ASSERT_TRUE(BitBlt(dst.dc, 0, 0, 8, 8, src.dc, 6, 6, SRCCOPY));
  EXPECT_EQ(GetPixel(dst.dc, 1, 1), RGB(7 * 30, 7 * 30, 7));
  EXPECT_EQ(GetPixel(dst.dc, 2, 1), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dst.dc, 1, 2), RGB(1, 2, 3));
}

TEST(GdiPaint, BitBltWithinOneBitmapHandlesOverlap) {
  MemoryDc m(6, 1);
  for (int x = 0; x < 6; ++x) SetPixel(m.dc, x, 0, RGB(x * 40, 0, 0));
  // Source and destination overlap, shifted by one pixel. A plain left to right copy would read
  // pixels it had just written and smear pixel 0 along the row; instead pixel 3 must end up with
  // 80, the old value of pixel 2.
  ASSERT_TRUE(BitBlt(m.dc, 1, 0, 5, 1, m.dc, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(m.dc, 0, 0), RGB(0, 0, 0));
  for (int x = 1; x < 6; ++x) EXPECT_EQ(GetPixel(m.dc, x, 0), RGB((x - 1) * 40, 0, 0)) << x;
}

TEST(GdiPaint, OffScreenCompositionReachesTheWindowStore) {
  // What a double-buffered paint does: compose in memory, one copy to the store.
  StoreDc window(20, 10);
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(window.dc, 20, 10);
  HGDIOBJ old = SelectObject(mem, bmp);
  // Selecting a bitmap makes its surface the one the DC draws on. The pointers are equal, so no
  // copy stands between them.
  EXPECT_EQ(platform::dc_surface(mem), platform::gdi_bitmap_surface(bmp));
  fill(mem, {0, 0, 20, 10}, RGB(0, 0, 255));
  // With exclusive edges this rectangle is the single pixel (5,5).
  fill(mem, {5, 5, 6, 6}, RGB(255, 0, 0));
  ASSERT_TRUE(BitBlt(window.dc, 0, 0, 20, 10, mem, 0, 0, SRCCOPY));
  EXPECT_EQ(GetPixel(window.dc, 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(window.dc, 5, 5), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(window.dc, 19, 9), RGB(0, 0, 255));
  // Column 20 is one past the last, and reading outside the surface gives CLR_INVALID instead of a
  // colour.
  EXPECT_EQ(GetPixel(window.dc, 20, 9), CLR_INVALID);
  // The store's own pixels say the same (cairo RGB24: 0x00RRGGBB).
  cairo_surface_flush(window.store);
  auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(window.store));
  // Indexing with 20 pixels per row relies on the rows having no padding, which holds for
  // four-byte pixels. The mask drops the top byte, which RGB24 leaves unused.
  EXPECT_EQ(px[5 * 20 + 5] & 0xFFFFFF, 0xFF0000u);
  SelectObject(mem, old);
  DeleteDC(mem);
  DeleteObject(bmp);
}

TEST(GdiPaint, ClipKeepsDrawingInsideTheUpdateRectangle) {
  StoreDc window(10, 10);
  fill(window.dc, {0, 0, 10, 10}, RGB(0, 0, 0));
  RECT clip{2, 2, 5, 5};
  platform::set_dc_clip_rect(window.dc, &clip);
  RECT got{};
  // The return value tells whether a clip is set, and the rectangle comes back through the
  // pointer.
  EXPECT_TRUE(platform::dc_clip_rect(window.dc, &got));
  EXPECT_TRUE(EqualRect(&got, &clip));
  // Asks for the whole surface, but with the clip set just columns and rows 2 to 4 may turn white.
  fill(window.dc, {0, 0, 10, 10}, RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(window.dc, 4, 4), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(window.dc, 5, 5), CLR_INVALID);  // outside the clip
  // Null removes the clip. The query then returns false and accepts a null output pointer.
  platform::set_dc_clip_rect(window.dc, nullptr);
  EXPECT_FALSE(platform::dc_clip_rect(window.dc, nullptr));
  // Reads outside the old clip work again and find the black of the first fill, which shows that
  // the white one did not spill over.
  EXPECT_EQ(GetPixel(window.dc, 5, 5), RGB(0, 0, 0));
  EXPECT_EQ(GetPixel(window.dc, 1, 1), RGB(0, 0, 0));
}

TEST(GdiPaint, PixelsOfAnAlphaSurfaceReadUnpremultiplied) {
  cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 2, 1);
  cairo_t* cr = cairo_create(s);
  // ARGB32 stores colours multiplied by alpha, so this pixel holds about (128, 64, 0) at alpha
  // 128. GetPixel has to divide by alpha to give back 255 and 128.
  cairo_set_source_rgba(cr, 1, 0.5, 0, 0.5);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_rectangle(cr, 0, 0, 1, 1);
  cairo_fill(cr);
  cairo_destroy(cr);
  HDC dc = platform::create_surface_dc(s, nullptr);
  COLORREF c = GetPixel(dc, 0, 0);
  // The tolerance covers rounding: eight-bit premultiplied values cannot always be divided back
  // exactly.
  EXPECT_NEAR(GetRValue(c), 255, 2);
  EXPECT_NEAR(GetGValue(c), 128, 2);
  EXPECT_EQ(GetBValue(c), 0);
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(0, 0, 0));  // fully transparent
  // The pixel was fully transparent and read as black. Reading the new colour back exactly shows
  // that SetPixel sets the alpha along with the colour.
  EXPECT_EQ(SetPixel(dc, 1, 0, RGB(1, 2, 3)), RGB(1, 2, 3));
  EXPECT_EQ(GetPixel(dc, 1, 0), RGB(1, 2, 3));
  platform::release_surface_dc(dc);
  cairo_surface_destroy(s);
}

TEST(GdiPaint, PatternBrushTilesFromTheDeviceOrigin) {
  // A 2 x 2 tile: red, green / blue, white.
  MemoryDc tile(2, 2);
  SetPixel(tile.dc, 0, 0, RGB(255, 0, 0));
  SetPixel(tile.dc, 1, 0, RGB(0, 255, 0));
  SetPixel(tile.dc, 0, 1, RGB(0, 0, 255));
  SetPixel(tile.dc, 1, 1, RGB(255, 255, 255));
  HBRUSH brush = CreatePatternBrush(tile.bitmap);
  ASSERT_NE(brush, nullptr);
  // The brush keeps its own pixels.
  SetPixel(tile.dc, 0, 0, RGB(9, 9, 9));

  MemoryDc m(8, 8);
  RECT r{3, 1, 8, 8};  // starts off the tile grid
  ASSERT_TRUE(FillRect(m.dc, &r, brush));
  for (int y = 1; y < 8; ++y)
    for (int x = 3; x < 8; ++x) {
      // The tile cell comes from the device coordinates modulo 2, not from the rectangle's corner.
      // The first painted pixel (3,1) is therefore cell (1,1), white; tiling from the corner would
      // make it red.
      COLORREF want = (y % 2 == 0) ? (x % 2 == 0 ? RGB(255, 0, 0) : RGB(0, 255, 0))
                                   : (x % 2 == 0 ? RGB(0, 0, 255) : RGB(255, 255, 255));
      ASSERT_EQ(GetPixel(m.dc, x, y), want) << x << "," << y;
    }
  EXPECT_TRUE(DeleteObject(brush));
}

TEST(GdiPaint, SelectObjectReturnsThePreviousObject) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Both are created while the DC still holds its monochrome starting bitmap, yet b is found to be
  // 32 bits deep below. MemoryDc depends on this for its colour pixels.
  HBITMAP a = CreateCompatibleBitmap(dc, 3, 3), b = CreateCompatibleBitmap(dc, 5, 5);
  HGDIOBJ original = SelectObject(dc, a);
  ASSERT_NE(original, nullptr);
  BITMAP bm{};
  // GetObjectW returns the number of bytes it wrote, so this checks that the whole structure was
  // filled.
  ASSERT_EQ(GetObjectW(original, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 1);  // the 1 x 1 monochrome bitmap a memory DC starts with
  EXPECT_EQ(bm.bmBitsPixel, 1);
  EXPECT_EQ(SelectObject(dc, b), a);
  ASSERT_EQ(GetObjectW(b, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 5);
  EXPECT_EQ(bm.bmBitsPixel, 32);

  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  // A new DC starts with the stock white brush. Brushes and bitmaps are held separately: b stays
  // selected through these two calls and comes back further down.
  EXPECT_EQ(SelectObject(dc, red), GetStockObject(WHITE_BRUSH));
  EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), red);

  // A bitmap lives in one DC at a time, and not while selected can it be deleted.
  HDC other = CreateCompatibleDC(nullptr);
  EXPECT_EQ(SelectObject(other, b), nullptr);
  EXPECT_FALSE(DeleteObject(b));
  // Putting the starting bitmap back releases b, and the same DeleteObject call that failed a line
  // earlier now succeeds.
  EXPECT_EQ(SelectObject(dc, original), b);
  EXPECT_TRUE(DeleteObject(b));
  EXPECT_TRUE(DeleteObject(a));
  EXPECT_TRUE(DeleteObject(red));
  DeleteDC(other);
  DeleteDC(dc);
}

TEST(GdiPaint, LiveObjectCountSeesLeaks) {
  // Counts are compared with these baselines, not with zero, since other objects may be alive in
  // the process.
  size_t objects = platform::gdi_object_count(), dcs = platform::gdi_dc_count();
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bmp = CreateCompatibleBitmap(dc, 4, 4);
  HBRUSH brush = CreateSolidBrush(0);
  GetStockObject(BLACK_BRUSH);
  GetSysColorBrush(COLOR_INFOBK);
  // Just the bitmap and the solid brush count. The stock brush, the system colour brush and the
  // new DC's starting bitmap add nothing.
  EXPECT_EQ(platform::gdi_object_count(), objects + 2);
  EXPECT_EQ(platform::gdi_dc_count(), dcs + 1);
  DeleteObject(bmp);
  DeleteObject(brush);
  DeleteDC(dc);
  EXPECT_EQ(platform::gdi_object_count(), objects);
  EXPECT_EQ(platform::gdi_dc_count(), dcs);
  // Deleting a stock object is a harmless no-op.
  EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
  RECT r{0, 0, 1, 1};
  HDC again = CreateCompatibleDC(nullptr);
  // The stock brush must still paint after the attempt to delete it.
  EXPECT_TRUE(FillRect(again, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
  DeleteDC(again);
}

TEST(GdiPaint, BadHandlesFailWithoutCrashing) {
  // Made-up values that belong to no object. The calls below must report failure in their own way:
  // null, zero, false or CLR_INVALID.
  HDC bogus_dc = reinterpret_cast<HDC>(0x1234);
  HGDIOBJ bogus = reinterpret_cast<HGDIOBJ>(0x5678);
  RECT r{0, 0, 1, 1};
  EXPECT_EQ(CreateCompatibleDC(bogus_dc), nullptr);
  EXPECT_FALSE(DeleteDC(bogus_dc));
  EXPECT_FALSE(DeleteDC(nullptr));
  EXPECT_FALSE(DeleteObject(bogus));
  EXPECT_FALSE(DeleteObject(nullptr));
  EXPECT_EQ(SelectObject(bogus_dc, GetStockObject(BLACK_BRUSH)), nullptr);
  EXPECT_EQ(FillRect(bogus_dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))), 0);
  EXPECT_EQ(GetPixel(bogus_dc, 0, 0), CLR_INVALID);
  EXPECT_EQ(SetTextColor(bogus_dc, 0), CLR_INVALID);
  EXPECT_EQ(CreatePatternBrush(static_cast<HBITMAP>(bogus)), nullptr);
  EXPECT_EQ(platform::dc_surface(bogus_dc), nullptr);
  EXPECT_EQ(GetObjectW(bogus, sizeof(BITMAP), nullptr), 0);
  EXPECT_EQ(GetObjectType(bogus), 0u);

  MemoryDc m(2, 2);
  EXPECT_EQ(FillRect(m.dc, &r, static_cast<HBRUSH>(bogus)), 0);
  EXPECT_EQ(FillRect(m.dc, &r, reinterpret_cast<HBRUSH>(26)), 0);  // COLOR index 25 has no colour
  EXPECT_FALSE(BitBlt(m.dc, 0, 0, 1, 1, bogus_dc, 0, 0, SRCCOPY));
  // Read straight after the failed BitBlt, before another call can replace the error code.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(SelectObject(m.dc, bogus), nullptr);
  EXPECT_EQ(CreateCompatibleBitmap(m.dc, -1, 5), nullptr);
  // A surface DC holds no bitmaps.
  StoreDc window(2, 2);
  EXPECT_EQ(SelectObject(window.dc, m.bitmap), nullptr);
}

TEST(GdiPaint, ZeroSizedCompatibleBitmapIsTheDefaultOne) {
  // A zero width or height gives a 1 x 1 bitmap, unlike a negative size, which gives null. A null
  // DC is accepted here.
  HBITMAP b = CreateCompatibleBitmap(nullptr, 0, 10);
  ASSERT_NE(b, nullptr);
  BITMAP bm{};
  GetObjectW(b, sizeof bm, &bm);
  EXPECT_EQ(bm.bmWidth, 1);
  EXPECT_TRUE(DeleteObject(b));
  HDC dc = CreateCompatibleDC(nullptr);
  // The handle still selects after DeleteObject reported success, so deleting the default bitmap
  // does not destroy it.
  EXPECT_NE(SelectObject(dc, b), nullptr);
  DeleteDC(dc);
}

TEST(GdiPaint, TextAndBackgroundStateRoundTrips) {
  HDC dc = CreateCompatibleDC(nullptr);
  // Setters return the previous value, so the first call of each also reveals the default: black
  // text, white background, opaque mode.
  EXPECT_EQ(SetTextColor(dc, RGB(1, 2, 3)), RGB(0, 0, 0));
  EXPECT_EQ(GetTextColor(dc), RGB(1, 2, 3));
  EXPECT_EQ(SetBkColor(dc, RGB(4, 5, 6)), RGB(255, 255, 255));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  // 7 is not a background mode: the call returns 0 and the earlier TRANSPARENT stays in force.
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
  DeleteDC(dc);
}

}  // namespace
