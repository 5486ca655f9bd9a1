// Font families, fonts, string formats and text in layout rectangles.
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "gdiplus/font_config.h"
#include "text/text_module.h"
#include "test_drawing_support.h"

namespace drawing_test {
namespace {

constexpr ARGB kBlack = 0xFF000000;

// Adds one font and one string format to the canvas fixture. make_font fills font_, a test that
// needs alignment or vertical flow fills format_ itself, and draw passes both on. While format_ is
// null, draw gives GdipDrawString a null format, which means default layout.
class Text : public DrawingTest {
 protected:
  // The font and format have to go before the base TearDown, because that shuts GDI+ down and then
  // expects a leak count of zero. Null members are skipped, so tests that made neither end cleanly
  // too.
  void TearDown() override {
    if (font_) GdipDeleteFont(font_);
    if (format_) GdipDeleteStringFormat(format_);
    DrawingTest::TearDown();
  }
  // The family is needed only to create the font, so it is deleted here and the font lives on in
  // font_. A second call overwrites font_ without deleting it, so a test that makes several fonts
  // must delete the old one first. A failed ASSERT leaves only this helper, not the calling test.
  void make_font(const char16_t* family, REAL size, INT style, Unit unit) {
    GpFontFamily* f = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(family, nullptr, &f), Ok);
    ASSERT_EQ(GdipCreateFont(f, size, style, unit, &font_), Ok);
    GdipDeleteFontFamily(f);
  }
  // A length of -1 tells GDI+ that the text ends at its zero. A rectangle of width and height 0
  // acts as a point: the text is placed there with no wrapping or cutting. The brush is freed on
  // return, also when the ASSERT fails.
  void draw(const char16_t* text, RectF rect, ARGB color = kBlack) {
    BrushHolder brush(color);
    ASSERT_EQ(GdipDrawString(graphics_, text, -1, font_, &rect, format_, brush), Ok);
  }
  GpFont* font_ = nullptr;
  GpStringFormat* format_ = nullptr;
};

TEST_F(Text, FamiliesOfProgramsMapOntoInstalledFontsAndUnknownOnesFail) {
  struct Case {
    const char16_t* name;
    const char* resolved;
  };
  // The table also holds a name in lower case, since family lookup ignores case, and an installed
  // family, which has to map onto itself.
  const Case cases[] = {{u"Verdana", "DejaVu Sans"},           {u"Comic Sans MS", "Comic Neue"},
                        {u"Arial", "Liberation Sans"},         {u"Times New Roman", "Liberation Serif"},
                        {u"Tahoma", "DejaVu Sans Condensed"},  {u"MS Shell Dlg", "DejaVu Sans Condensed"},
                        {u"comic sans ms", "Comic Neue"},      {u"DejaVu Sans", "DejaVu Sans"}};
  for (const Case& c : cases) {
    GpFontFamily* f = nullptr;
    ASSERT_EQ(GdipCreateFontFamilyFromName(c.name, nullptr, &f), Ok) << platform::to_utf8(c.name);
    // GdipGetFamilyName takes no buffer length, so the array must hold LF_FACESIZE (32)
    // characters, the terminator included.
    WCHAR name[32];
    ASSERT_EQ(GdipGetFamilyName(f, name, 0), Ok);
    EXPECT_EQ(platform::to_utf8(name), c.resolved);
    GdipDeleteFontFamily(f);
  }
  // Starts from a pointer that is neither null nor valid, so the null check below proves that the
  // failing call itself cleared the output.
  GpFontFamily* f = reinterpret_cast<GpFontFamily*>(1);
  EXPECT_EQ(GdipCreateFontFamilyFromName(u"No Such Family Anywhere", nullptr, &f), FontFamilyNotFound);
  EXPECT_EQ(f, nullptr);
  // A null name is a bad argument, not a family that could not be found, and has its own status.
  EXPECT_EQ(GdipCreateFontFamilyFromName(nullptr, nullptr, &f), InvalidParameter);
  ASSERT_EQ(GdipGetGenericFontFamilySansSerif(&f), Ok);
  WCHAR name[32];
  GdipGetFamilyName(f, name, 0);
  EXPECT_EQ(platform::to_utf8(name), "DejaVu Sans");
  GdipDeleteFontFamily(f);
}

// The same unknown name goes to both C++ classes: Font quietly takes a substitute and reports Ok,
// while FontFamily reports the failure.
TEST_F(Text, FontClassFallsBackToSansSerif) {
  Gdiplus::Font missing(u"No Such Family Anywhere", 12, FontStyleBold, UnitPixel);
  EXPECT_TRUE(missing.IsAvailable());
  EXPECT_EQ(missing.GetLastStatus(), Ok);
  Gdiplus::FontFamily family(u"No Such Family Anywhere");
  EXPECT_FALSE(family.IsAvailable());
  EXPECT_EQ(family.GetLastStatus(), FontFamilyNotFound);
  // The flat functions do not fall back: without a family there is no font.
  GpFont* f = nullptr;
  EXPECT_EQ(GdipCreateFont(nullptr, 12, 0, UnitPixel, &f), InvalidParameter);
}

TEST_F(Text, FontArgumentsAreChecked) {
  GpFontFamily* family = nullptr;
  ASSERT_EQ(GdipCreateFontFamilyFromName(u"Verdana", nullptr, &family), Ok);
  GpFont* f = nullptr;
  EXPECT_EQ(GdipCreateFont(family, 0, 0, UnitPixel, &f), InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family, -3, 0, UnitPixel, &f), InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family, 10, 0, UnitDisplay, &f), InvalidParameter);
  // Styles are bit flags: bold 1, italic 2, underline 4, strikeout 8, so 15 is the highest valid
  // value. 99 is 64 + 32 + 2 + 1 and carries two bits outside that set.
  EXPECT_EQ(GdipCreateFont(family, 10, 99, UnitPixel, &f), InvalidParameter);
  EXPECT_EQ(GdipCreateFont(family, 10, FontStyleBoldItalic, UnitPoint, &f), Ok);
  GdipDeleteFont(f);
  GdipDeleteFontFamily(family);
  GpStringFormat* format = nullptr;
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format), Ok);
  // Alignments run from 0 (near) to 2 (far), so 3 and -1 lie just past either end.
  EXPECT_EQ(GdipSetStringFormatAlign(format, 3), InvalidParameter);
  EXPECT_EQ(GdipSetStringFormatLineAlign(format, -1), InvalidParameter);
  EXPECT_EQ(GdipSetStringFormatAlign(nullptr, StringAlignmentCenter), InvalidParameter);
  GdipDeleteStringFormat(format);
}

TEST_F(Text, PointsAreConvertedAtTheTargetsResolution) {
  // The height of a capital H: 26 points on a 300 dpi picture are about 108
  // pixels of em; on a 96 dpi one about 35.
  int heights[2];
  const float dpis[2] = {300, 96};
  for (int i = 0; i < 2; ++i) {
    // The resolution is set on the bitmap before its Graphics is created, so the Graphics measures
    // points at that dpi.
    make_canvas(300, 200, 0xFFFFFFFF, dpis[i]);
    make_font(u"Verdana", 26, FontStyleBold, UnitPoint);
    draw(u"H", RectF(10, 10, 0, 0));
    heights[i] = ink().height();
    // Both passes share the fixture's members. Clearing font_ after the delete keeps TearDown from
    // deleting it again, and drop_canvas does the same for the canvas and Graphics.
    GdipDeleteFont(font_);
    font_ = nullptr;
    drop_canvas();
  }
  // DejaVu Sans capitals are 0.73 em high.
  EXPECT_NEAR(heights[0], 108 * 0.73, 4);
  // Pixels of em are points * dpi / 72: 26 * 300 / 72 is 108.3 and 26 * 96 / 72 is 34.7. Times
  // 0.73 that gives capitals of about 79 and 25 pixels, so heights of 75 to 82 and of 24 to 27
  // pass.
  EXPECT_NEAR(heights[1], 34.7 * 0.73, 2);
}

TEST_F(Text, PixelSizedTextAtAPointDoesNotWrap) {
  make_canvas(400, 100);
  make_font(u"Comic Sans MS", 26, FontStyleRegular, UnitPixel);
  // The text is far wider than the zero width given here. Were that width taken as a limit, the
  // words would break onto further lines and fail the height check below.
  draw(u"Písmo Comic Sans MS", RectF(10, 10, 0, 0));
  Box b = ink();
  EXPECT_GE(b.left, 10);
  EXPECT_LE(b.left, 20);
  EXPECT_GE(b.top, 10);
  EXPECT_LT(b.height(), 40);  // one line
  EXPECT_GT(b.width(), 150);
}

TEST_F(Text, TextWrapsAtWordsInsideItsRectangle) {
  make_canvas(200, 330);
  make_font(u"Verdana", 11, FontStyleBold, UnitPoint);
  const char16_t* text =
      u"Výpis textu do daného obdélníka. Výpis textu do daného obdélníka. Výpis textu do daného obdélníka.";
  draw(text, RectF(10, 140, 160, 160));
  Box b = ink();
  EXPECT_GE(b.left, 10);
  // Box edges are inclusive, so a rectangle starting at 10 and 160 wide ends at column 169.
  // Likewise 140 + 160 - 1 gives 299 as the last row.
  EXPECT_LE(b.right, 169);
  EXPECT_GE(b.top, 140);
  EXPECT_LE(b.bottom, 299);
  EXPECT_LT(b.left, 16);  // starts at the top left
  EXPECT_LT(b.top, 148);
  EXPECT_GT(b.height(), 5 * 15);  // several lines
  RectF rect(10, 140, 160, 160), bounds;
  INT lines = 0;
  // The null format matches the draw above, where format_ is still null, so the measured lines are
  // laid out the same way as the drawn ones.
  ASSERT_EQ(GdipMeasureString(graphics_, text, -1, font_, &rect, nullptr, &bounds, nullptr, &lines), Ok);
  EXPECT_GE(lines, 5);
  EXPECT_LE(bounds.Width, 160);
}

TEST_F(Text, TextThatDoesNotFitIsCutAtTheRectangle) {
  make_canvas(200, 200);
  make_font(u"Verdana", 20, FontStyleRegular, UnitPixel);
  const char16_t* text = u"Mnoho slov, která se do malého obdélníka nikdy nevejdou, ani kdyby chtěla.";
  draw(text, RectF(20, 20, 100, 60));
  RectF rect(20, 20, 100, 60), bounds;
  INT fitted = 0, lines = 0;
  // Measuring reports how much of the text fits: a third line would end near 3 * 23 = 69, past the
  // height of 60. The fitted count must therefore stop short of the whole text, and the ink must
  // stop at row 79.
  ASSERT_EQ(GdipMeasureString(graphics_, text, -1, font_, &rect, nullptr, &bounds, &fitted, &lines), Ok);
  EXPECT_EQ(lines, 2);  // two lines of 20 pixels (about 23 high) fit in 60
  EXPECT_GT(fitted, 5);
  EXPECT_LT(fitted, int(platform::wcslen16(text)));
  Box b = ink();
  EXPECT_GE(b.left, 20);
  EXPECT_LE(b.right, 119);
  EXPECT_GE(b.top, 20);
  EXPECT_LE(b.bottom, 79);
}

TEST_F(Text, CentredFormatCentresBothWays) {
  make_canvas(400, 330);
  make_font(u"Verdana", 11, FontStyleBold, UnitPoint);
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  ASSERT_EQ(GdipSetStringFormatAlign(format_, StringAlignmentCenter), Ok);
  ASSERT_EQ(GdipSetStringFormatLineAlign(format_, StringAlignmentCenter), Ok);
  draw(u"Text centrovaný do daného obdélníka. Text centrovaný do daného obdélníka. ", RectF(200, 140, 160, 160));
  Box b = ink();
  EXPECT_GE(b.left, 200);
  EXPECT_LE(b.right, 359);
  EXPECT_GT(b.height(), 40);  // wrapped
  // The middle of the rectangle is 200 + 160 / 2 = 280 across and 140 + 160 / 2 = 220 down.
  EXPECT_NEAR((b.left + b.right) / 2.0, 280, 6);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, 220, 6);
  EXPECT_GT(b.top, 160);  // not at the top
}

TEST_F(Text, CentredAtAPointCentresAroundIt) {
  make_canvas(400, 100);
  make_font(u"Verdana", 20, FontStyleRegular, UnitPixel);
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  GdipSetStringFormatAlign(format_, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(format_, StringAlignmentCenter);
  // With no width or height to centre in, the point itself is the centre, so about half of the
  // word lies left of x = 200. Default alignment would start it there instead.
  draw(u"uprostřed", RectF(200, 50, 0, 0));
  Box b = ink();
  EXPECT_NEAR((b.left + b.right) / 2.0, 200, 4);
  EXPECT_NEAR((b.top + b.bottom) / 2.0, 50, 6);
}

TEST_F(Text, VerticalTextRunsTopToBottom) {
  make_canvas(480, 500);
  make_font(u"Comic Sans MS", 26, FontStyleRegular, UnitPixel);
  // With this flag the line runs downwards. Without it the text would run right from x = 440 and
  // leave the 480 pixel canvas after 40 pixels, far short of the height expected below.
  ASSERT_EQ(GdipCreateStringFormat(StringFormatFlagsDirectionVertical, 0, &format_), Ok);
  draw(u"Svislý text v okně vpravo", RectF(440, 20, 0, 0), 0xFFFF0000);
  Box b = ink();
  EXPECT_GT(b.height(), 200);
  EXPECT_LT(b.width(), 40);
  EXPECT_GE(b.left, 440);
  EXPECT_LE(b.right, 479);
  EXPECT_GE(b.top, 20);
  EXPECT_LT(b.top, 30);
  // The first letter ("S") is at the top: its rows are ink, while the gap
  // after the first word is not.
  EXPECT_FALSE(ink(40, Rect(430, 20, 50, 25)).empty());
}

TEST_F(Text, TextureBrushFillsLetters) {
  make_canvas(300, 100);
  make_font(u"Comic Sans MS", 64, FontStyleBoldItalic, UnitPixel);
  GpBitmap* tile = nullptr;
  // The tile is one red and one blue pixel, so repeating it gives vertical stripes one pixel wide,
  // whose colour tells which tile column was used.
  ASSERT_EQ(GdipCreateBitmapFromScan0(2, 1, 0, PixelFormat32bppARGB, nullptr, &tile), Ok);
  GdipBitmapSetPixel(tile, 0, 0, 0xFFFF0000);
  GdipBitmapSetPixel(tile, 1, 0, 0xFF0000FF);
  // An empty holder that GdipCreateTexture fills through its member. It frees the brush when the
  // test body ends, before TearDown counts leaks.
  BrushHolder texture;
  ASSERT_EQ(GdipCreateTexture(reinterpret_cast<GpImage*>(tile), WrapModeTile, &texture.brush), Ok);
  RectF at(2, 10, 0, 0);
  ASSERT_EQ(GdipDrawString(graphics_, u"Písmo", -1, font_, &at, nullptr, texture), Ok);
  // Inside the letters, even columns are red and odd ones blue.
  int red = 0, blue = 0, other = 0;
  std::vector<ARGB> px = pixels();
  for (ARGB c : px) {
    if (c == 0xFFFF0000)
      ++red;
    else if (c == 0xFF0000FF)
      ++blue;
    else if (c != 0xFFFFFFFF)
      ++other;
  }
  EXPECT_GT(red, 200);
  EXPECT_GT(blue, 200);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 300; ++x) {
      ARGB c = px[size_t(y) * 300 + x];
      // Only pure tile colours are checked for their column. Smoothed letter edges blend with the
      // white background and belong to neither stripe. A blue pixel at x = 7 passes, since 7 % 2
      // is 1; a red one there fails.
      if (c == 0xFFFF0000 || c == 0xFF0000FF) {
        ASSERT_EQ(x % 2, c == 0xFFFF0000 ? 0 : 1) << x << "," << y;
      }
    }
  GdipDisposeImage(reinterpret_cast<GpImage*>(tile));
}

// The failing calls start from a valid one and spoil a single argument, so the status can come
// only from that argument.
TEST_F(Text, BadTextArguments) {
  make_canvas(50, 50);
  make_font(u"Verdana", 10, 0, UnitPixel);
  BrushHolder brush(kBlack);
  RectF r(0, 0, 10, 10), negative(0, 0, -5, 10);
  EXPECT_EQ(GdipDrawString(nullptr, u"a", -1, font_, &r, nullptr, brush), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, nullptr, -1, font_, &r, nullptr, brush), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, u"a", -1, nullptr, &r, nullptr, brush), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, u"a", -1, font_, nullptr, nullptr, brush), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, u"a", -1, font_, &r, nullptr, nullptr), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, u"a", -1, font_, &negative, nullptr, brush), InvalidParameter);
  // Of the negative lengths only -1 has a meaning, "up to the terminating zero"; others are
  // refused.
  EXPECT_EQ(GdipDrawString(graphics_, u"a", -7, font_, &r, nullptr, brush), InvalidParameter);
  EXPECT_EQ(GdipDrawString(graphics_, u"", -1, font_, &r, nullptr, brush), Ok);
  // A length shorter than the string is allowed: 2 asks for "ab" only.
  EXPECT_EQ(GdipDrawString(graphics_, u"abc", 2, font_, &r, nullptr, brush), Ok);
}

// As the copyright stamper does: a notice drawn into a photograph, which is
// saved while its Graphics is still open.
TEST_F(Text, NoticeDrawnIntoAPictureIsInTheSavedFile) {
  make_canvas(900, 300, 0xFF203040, 300);
  Gdiplus::Font font(u"Verdana", 26, FontStyleBold, UnitPoint);
  ASSERT_TRUE(font.IsAvailable());
  ASSERT_EQ(GdipCreateStringFormat(0, 0, &format_), Ok);
  GdipSetStringFormatAlign(format_, StringAlignmentCenter);
  GdipSetStringFormatLineAlign(format_, StringAlignmentCenter);
  BrushHolder yellow(0xA0FFFF00);
  RectF all(0, 0, 900, 300);
  ASSERT_EQ(GdipDrawString(graphics_, u"© Varneta 2026", -1, font.native(), &all, format_, yellow), Ok);
  std::filesystem::path dir = std::filesystem::path(PLATFORM_TEST_BINARY_DIR) / "drawing_output";
  std::filesystem::create_directories(dir);
  std::u16string file = platform::to_utf16((dir / "notice.png").string());
  UINT count = 0, size = 0;
  ASSERT_EQ(GdipGetImageEncodersSize(&count, &size), Ok);
  // The size is in bytes and exceeds count * sizeof(ImageCodecInfo), because the strings the
  // entries point to are stored behind them. A vector of count entries would be too small.
  std::vector<uint8_t> buffer(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(buffer.data());
  ASSERT_EQ(GdipGetImageEncoders(count, size, codecs), Ok);
  // Points into buffer, which therefore has to live until the picture has been saved.
  const CLSID* png = nullptr;
  for (UINT i = 0; i < count; ++i)
    if (std::u16string(codecs[i].MimeType) == u"image/png") png = &codecs[i].Clsid;
  ASSERT_NE(png, nullptr);
  ASSERT_EQ(GdipSaveImageToFile(image(), file.c_str(), png, nullptr), Ok);

  GpBitmap* saved = nullptr;
  // Reads the file back, so the checks below see what was written to disk rather than the canvas
  // in memory.
  ASSERT_EQ(GdipCreateBitmapFromFile(file.c_str(), &saved), Ok);
  // Yellow letters, about 108 pixels of em, in the middle of the picture.
  int yellowish = 0, top = 300, bottom = -1;
  // Every second row and column is sampled, a quarter of the pixels, so 1000 hits stand for about
  // 4000 yellow pixels.
  for (int y = 0; y < 300; y += 2)
    for (int x = 0; x < 900; x += 2) {
      ARGB c = 0;
      GdipBitmapGetPixel(saved, x, y, &c);
      Rgb v = rgb_of(c);
      // The brush's alpha 0xA0 is 160 / 255, about 0.63. Over the background (32, 48, 64) full
      // coverage gives about (172, 178, 24), which passes, while the bare background fails on red
      // and green.
      if (v.r > 150 && v.g > 150 && v.b < 120) {
        ++yellowish;
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
    }
  GdipDisposeImage(reinterpret_cast<GpImage*>(saved));
  EXPECT_GT(yellowish, 1000);
  // If nothing yellow was found, top and bottom keep 300 and -1, whose mean of 149.5 passes here.
  // The count above and the height below are what catch a picture without the notice.
  EXPECT_NEAR((top + bottom) / 2.0, 150, 15);
  // Capitals are about 108 * 0.73 = 79 pixels high, so one line spans more than 70 rows even with
  // its faint edges left out.
  EXPECT_GT(bottom - top, 70);
}

// The font map of the text module, which every text of the layer uses.
PangoFontMap* layer_font_map() {
  const platform::text::Calls* calls = platform::text::calls();
  return calls ? calls->font_map() : nullptr;
}

TEST(FontConfig, OneFontMapForTheLayer) {
  PangoFontMap* map = layer_font_map();
  ASSERT_NE(map, nullptr);
  // Compares pointers: asking again must give the same map, not an equal new one.
  EXPECT_EQ(map, layer_font_map());
  EXPECT_EQ(platform::resolve_font_family("Verdana"), "DejaVu Sans");
  EXPECT_EQ(platform::resolve_font_family("sans-serif"), "DejaVu Sans");
  // The generic names as toolkits spell them: GTK's widgets ask for "Sans".
  EXPECT_EQ(platform::resolve_font_family("Sans"), "DejaVu Sans");
  EXPECT_EQ(platform::resolve_font_family("system-ui"), "DejaVu Sans");
  EXPECT_EQ(platform::resolve_font_family("Serif"), "Liberation Serif");
  EXPECT_EQ(platform::resolve_font_family("Monospace"), "DejaVu Sans Mono");
  EXPECT_EQ(platform::resolve_font_family("mono"), "DejaVu Sans Mono");
  EXPECT_EQ(platform::resolve_font_family(""), "");
  EXPECT_EQ(platform::resolve_font_family("Zapfino Imaginary"), "");
}

// Once the layer has its font set, it is the one a toolkit's default font map
// (GTK's widgets) takes too: fontconfig builds no second, system configuration.
TEST(FontConfig, TheLayersFontSetIsTheProcessDefault) {
  // Must run before the checks below, which look at fontconfig's current configuration and at
  // Pango's default map.
  platform::use_layer_font_config();
  PangoFontMap* layer = layer_font_map();
  // Guards the cast on the next line. The type check is also false for null, so a module without a
  // font map stops the test here.
  ASSERT_TRUE(PANGO_IS_FC_FONT_MAP(layer));
  EXPECT_EQ(FcConfigGetCurrent(), pango_fc_font_map_get_config(PANGO_FC_FONT_MAP(layer)));

  // Only the layer's set maps this family onto the condensed face: the
  // default map loads the very font the layer's map loads.
  auto loaded = [](PangoFontMap* map) {
    PangoContext* context = pango_font_map_create_context(map);
    PangoFontDescription* asked = pango_font_description_from_string("MS Shell Dlg 12px");
    PangoFont* font = pango_font_map_load_font(map, context, asked);
    std::string text = "(none)";
    // Loading may give no font. The text then stays "(none)", which the comparison with a real
    // face name below turns into a failure.
    if (font) {
      PangoFontDescription* got = pango_font_describe(font);
      // Drops the size, so the string names only the face.
      pango_font_description_unset_fields(got, PANGO_FONT_MASK_SIZE);
      char* s = pango_font_description_to_string(got);
      // Copies the text before g_free releases Pango's string.
      text = s;
      g_free(s);
      pango_font_description_free(got);
      g_object_unref(font);
    }
    pango_font_description_free(asked);
    g_object_unref(context);
    return text;
  };
  // Pango describes the condensed face as family "DejaVu Sans" plus a stretch, hence a name unlike
  // the "DejaVu Sans Condensed" that GDI+ reports. This check also keeps the next one from passing
  // with "(none)" on both sides.
  EXPECT_EQ(loaded(layer), "DejaVu Sans Semi-Condensed");
  EXPECT_EQ(loaded(pango_cairo_font_map_get_default()), loaded(layer));
}

}  // namespace
}  // namespace drawing_test
