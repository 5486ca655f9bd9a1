// DrawTextW: placement in the rectangle, colours, background modes, measuring.
#include <gtest/gtest.h>
#include <platform/gdi.h>

#include <climits>

namespace {

// A memory DC whose bitmap starts out filled with one paper colour. Tests draw text on it and then
// find the result by scanning pixels, since exact glyph shapes depend on the font. dc comes first
// because the bitmap is created from it.
struct Canvas {
  HDC dc = CreateCompatibleDC(nullptr);
  HBITMAP bitmap;
  HGDIOBJ old;
  int w, h;
  Canvas(int w_, int h_, COLORREF paper) : bitmap(CreateCompatibleBitmap(dc, w_, h_)), w(w_), h(h_) {
    old = SelectObject(dc, bitmap);
    HBRUSH b = CreateSolidBrush(paper);
    RECT r{0, 0, w, h};
    FillRect(dc, &r, b);
    DeleteObject(b);
  }
  ~Canvas() {
    // Deselect before deleting, as a selected bitmap cannot be deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
  }
  // The box of pixels that differ from `paper` (right and bottom exclusive).
  RECT ink(COLORREF paper) const {
    // Starts inside out so that the first differing pixel sets all four sides. If none differs,
    // left stays above right, which is how callers recognise that nothing was drawn.
    RECT r{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) != paper) {
          r.left = std::min<LONG>(r.left, x);
          r.top = std::min<LONG>(r.top, y);
          // One past the pixel, to keep the edge exclusive: a lone pixel at x = 4 gives left 4 and
          // right 5.
          r.right = std::max<LONG>(r.right, x + 1);
          r.bottom = std::max<LONG>(r.bottom, y + 1);
        }
    return r;
  }
  // Needs an exact match, so a colour blended at a glyph's smoothed edge does not count; some
  // pixel must be fully covered.
  bool has(COLORREF c) const {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        if (GetPixel(dc, x, y) == c) return true;
    return false;
  }
};

constexpr COLORREF kWhite = RGB(255, 255, 255);

TEST(GdiText, SingleLineCentredBothWays) {
  Canvas c(240, 60, kWhite);
  RECT r{0, 0, 240, 60};
  SetBkMode(c.dc, TRANSPARENT);
  int height = DrawTextW(c.dc, u"Screensaver", -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
  EXPECT_GT(height, 0);
  RECT ink = c.ink(kWhite);
  ASSERT_LT(ink.left, ink.right) << "nothing drawn";
  EXPECT_GT(ink.right - ink.left, 40);
  // The tolerance is there because ink is measured, not the text box: the space around glyphs need
  // not be equal on both sides.
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 120, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 30, 4);
  EXPECT_TRUE(c.has(RGB(0, 0, 0)));  // the default text colour, at full coverage
}

TEST(GdiText, CentredAtTheTopInTheTextColourOverTransparentBackground) {
  // The screensaver preview's caption: yellow, transparent, 6 pixels down.
  constexpr COLORREF kPaper = RGB(0, 0, 128), kYellow = 0x0020FFFF;
  Canvas c(200, 100, kPaper);
  RECT r{0, 0, 200, 100};
  r.top += 6;
  // COLORREF keeps red in the lowest byte, so 0x0020FFFF is red 255, green 255, blue 32.
  SetTextColor(c.dc, kYellow);
  SetBkMode(c.dc, TRANSPARENT);
  int height = DrawTextW(c.dc, u"Screensaver", -1, &r, DT_SINGLELINE | DT_CENTER);
  RECT ink = c.ink(kPaper);
  ASSERT_LT(ink.left, ink.right);
  EXPECT_GE(ink.top, 6);
  // The returned height counts from the rectangle's top, here 6, not from the top of the canvas.
  EXPECT_LE(ink.bottom, 6 + height);
  EXPECT_NEAR((ink.left + ink.right) / 2.0, 100, 3);
  EXPECT_TRUE(c.has(kYellow));
  // White is the default background colour, so it would show up if the mode were still opaque.
  EXPECT_FALSE(c.has(kWhite));  // no opaque background box
}

TEST(GdiText, LeftAlignedOpaqueTextFillsItsBoxWithTheBackgroundColour) {
  Canvas c(200, 40, kWhite);
  RECT r{10, 5, 200, 40};
  // The mode is left at its opaque default, so a red box is painted behind the text. That is why
  // ink begins exactly at (10,5), wherever the first glyph's own pixels start.
  SetBkColor(c.dc, RGB(255, 0, 0));
  DrawTextW(c.dc, u"Ahoj", -1, &r, DT_LEFT | DT_SINGLELINE);
  RECT ink = c.ink(kWhite);
  EXPECT_EQ(ink.left, 10);
  EXPECT_EQ(ink.top, 5);
  EXPECT_EQ(GetPixel(c.dc, 10, 5), RGB(255, 0, 0));
  // The box is as wide as the text, not as the rectangle, which runs to 200.
  EXPECT_LT(ink.right, 100);
}

TEST(GdiText, CalcRectMeasuresWithoutDrawingAndHonoursPrefixes) {
  Canvas c(200, 40, kWhite);
  // Empty on entry: DT_CALCRECT writes the measured size into them.
  RECT exit{0, 0, 0, 0}, plain{0, 0, 0, 0}, raw{0, 0, 0, 0};
  int h = DrawTextW(c.dc, u"&Konec", -1, &exit, DT_SINGLELINE | DT_CALCRECT);
  DrawTextW(c.dc, u"Konec", -1, &plain, DT_SINGLELINE | DT_CALCRECT);
  DrawTextW(c.dc, u"&Konec", -1, &raw, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  // Height and bottom agree because the top is 0.
  EXPECT_EQ(h, exit.bottom);
  EXPECT_GT(exit.right, 0);
  // The ampersand marks the next letter and takes no width of its own. With DT_NOPREFIX it is an
  // ordinary character, which makes raw wider.
  EXPECT_EQ(exit.right, plain.right);
  EXPECT_GT(raw.right, plain.right);
  RECT ink = c.ink(kWhite);
  EXPECT_GT(ink.left, ink.right) << "measuring drew something";

  // The rectangle measured is the one the text fills when drawn.
  RECT at{20, 10, 20 + exit.right, 10 + exit.bottom};
  SetBkMode(c.dc, TRANSPARENT);
  DrawTextW(c.dc, u"Konec", 5, &at, DT_SINGLELINE);
  ink = c.ink(kWhite);
  EXPECT_GE(ink.left, 20);
  // Allows one pixel of glyph overhang past the measured width.
  EXPECT_LE(ink.right, at.right + 1);
  EXPECT_LE(ink.bottom, at.bottom);
}

TEST(GdiText, LinesStackUnlessSingleLine) {
  Canvas c(100, 100, kWhite);
  RECT one{0, 0, 0, 0}, two{0, 0, 0, 0}, single{0, 0, 0, 0};
  DrawTextW(c.dc, u"a", -1, &one, DT_CALCRECT);
  DrawTextW(c.dc, u"a\nb", -1, &two, DT_CALCRECT);
  DrawTextW(c.dc, u"a\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE);
  EXPECT_GE(two.bottom, 2 * one.bottom - 1);
  // With DT_SINGLELINE the newline starts no second line, so the height stays that of one.
  EXPECT_EQ(single.bottom, one.bottom);
}

// Measuring in a rectangle as wide as there is: words that fit stay on one
// line, however wide the rectangle.
TEST(GdiText, ARectangleAsWideAsThereIsWrapsNothing) {
  Canvas c(100, 100, kWhite);
  RECT one{0, 0, 0, 0};
  DrawTextW(c.dc, u"a b c", -1, &one, DT_CALCRECT | DT_SINGLELINE);
  // The widths grow up to the largest LONG to catch overflow in layout arithmetic. Scaling 1 << 21
  // by 1024, for example, already gives 2^31, too much for a signed 32-bit value.
  for (LONG right : {LONG(1000), LONG(1) << 21, LONG(0x7FFFFFFF)}) {
    SCOPED_TRACE(right);
    RECT r{0, 0, right, 0};
    EXPECT_EQ(DrawTextW(c.dc, u"a b c", -1, &r, DT_CALCRECT | DT_WORDBREAK), one.bottom);
    // Measuring shrinks the right edge from the given width to that of the text.
    EXPECT_EQ(r.right, one.right);
  }
}

TEST(GdiText, StaysInsideItsRectangleUnlessNoClip) {
  Canvas c(200, 40, kWhite);
  SetBkMode(c.dc, TRANSPARENT);
  RECT r{0, 0, 30, 40};  // narrower than the text
  DrawTextW(c.dc, u"Screensaver Screensaver", -1, &r, DT_SINGLELINE | DT_LEFT);
  RECT ink = c.ink(kWhite);
  ASSERT_LT(ink.left, ink.right);
  // The text is wider than 30 pixels, so it is cut off at the rectangle's right edge.
  EXPECT_LE(ink.right, 30);
  RECT wide{0, 0, 200, 40};
  DrawTextW(c.dc, u"Screensaver Screensaver", -1, &wide, DT_SINGLELINE | DT_LEFT | DT_NOCLIP);
  EXPECT_GT(c.ink(kWhite).right, 30);
}

// Each call spoils one argument, in turn the DC, the text and the rectangle, and keeps the others
// valid, so each check is tested alone.
TEST(GdiText, FailuresGiveZero) {
  RECT r{0, 0, 10, 10};
  EXPECT_EQ(DrawTextW(reinterpret_cast<HDC>(0x99), u"x", -1, &r, 0), 0);
  Canvas c(10, 10, kWhite);
  EXPECT_EQ(DrawTextW(c.dc, nullptr, -1, &r, 0), 0);
  EXPECT_EQ(DrawTextW(c.dc, u"x", -1, nullptr, 0), 0);
}

}  // namespace
