// Drawing objects still alive at GdiplusShutdown are counted as leaks.
#include <gtest/gtest.h>

#include <functional>

#include <platform/gdiplus.h>

using namespace Gdiplus;

namespace {

// Checks the leak count that a GDI+ shutdown leaves behind, for a forgotten pen and Graphics and
// then for a table of object kinds. A Session starts GDI+ when built, and its shutdown() ends it
// and returns the count, with the destructor as a fallback when a test leaves early. Objects made
// before a session starts are counted as well, so a canvas that stays alive adds to the totals.
// Deleting must still work after shutdown, since the tests clean up their forgotten objects then.
class Session {
 public:
  Session() {
    GdiplusStartupInput input;
    // EXPECT rather than ASSERT, because a fatal assertion returns from the function and gtest
    // does not allow that in a constructor.
    EXPECT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
  }
  // Ends the session and returns what it counted as leaked.
  size_t shutdown() {
    GdiplusShutdown(token_);
    // Cleared so that the destructor does not shut the same session down a second time.
    token_ = 0;
    return platform::gdiplus_leaked_at_last_shutdown();
  }
  ~Session() {
    if (token_) GdiplusShutdown(token_);
  }

 private:
  ULONG_PTR token_ = 0;
};

GpBitmap* new_canvas() {
  GpBitmap* b = nullptr;
  // No pixel buffer and a stride of 0, so the bitmap gets memory of its own.
  EXPECT_EQ(GdipCreateBitmapFromScan0(8, 8, 0, PixelFormat32bppARGB, nullptr, &b), Ok);
  return b;
}

GpImage* img(GpBitmap* b) { return reinterpret_cast<GpImage*>(b); }

}  // namespace

TEST(DrawingLeaks, ForgottenPenAndGraphicsAreCounted) {
  GpBitmap* canvas = new_canvas();
  GpGraphics* graphics = nullptr;
  GpPen* pen = nullptr;
  {
    Session s;
    ASSERT_EQ(GdipGetImageGraphicsContext(img(canvas), &graphics), Ok);
    ASSERT_EQ(GdipCreatePen1(0xFF000000, 1, UnitPixel, &pen), Ok);
    ASSERT_EQ(GdipDrawLineI(graphics, pen, 0, 0, 7, 7), Ok);
    EXPECT_EQ(s.shutdown(), 3u);  // the canvas too
  }
  // The session is over, yet the handles still delete with Ok: shutdown counts the survivors and
  // does not free them.
  EXPECT_EQ(GdipDeletePen(pen), Ok);
  EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
  EXPECT_EQ(GdipDisposeImage(img(canvas)), Ok);
  // Deleted objects are no longer known: a second delete is refused.
  EXPECT_EQ(GdipDeletePen(pen), InvalidParameter);
  Session again;
  // The three objects counted before are deleted by now, so they must not show up in this total.
  EXPECT_EQ(again.shutdown(), 0u);
}

// Each kind, made and forgotten, is one leak; deleted, none.
TEST(DrawingLeaks, EveryKindRegistersAndUnregisters) {
  // One row per kind. Handles travel as void* so that unlike types fit one table, and destroy
  // casts back to the type its delete call takes.
  struct Kind {
    const char* name;
    std::function<void*()> make;
    std::function<GpStatus(void*)> destroy;
  };
  GpBitmap* canvas = new_canvas();
  GpGraphics* graphics = nullptr;
  ASSERT_EQ(GdipGetImageGraphicsContext(img(canvas), &graphics), Ok);
  const Kind kinds[] = {
      {"graphics",
       [&]() -> void* {
         GpGraphics* g = nullptr;
         EXPECT_EQ(GdipGetImageGraphicsContext(img(canvas), &g), Ok);
         return g;
       },
       [](void* p) { return GdipDeleteGraphics(static_cast<GpGraphics*>(p)); }},
      {"pen",
       []() -> void* {
         GpPen* p = nullptr;
         EXPECT_EQ(GdipCreatePen1(0xFF000000, 2, UnitWorld, &p), Ok);
         return p;
       },
       [](void* p) { return GdipDeletePen(static_cast<GpPen*>(p)); }},
      {"solid brush",
       []() -> void* {
         GpSolidFill* b = nullptr;
         EXPECT_EQ(GdipCreateSolidFill(0xFF112233, &b), Ok);
         return b;
       },
       [](void* p) { return GdipDeleteBrush(static_cast<GpBrush*>(p)); }},
      {"hatch brush",
       []() -> void* {
         GpHatch* b = nullptr;
         EXPECT_EQ(GdipCreateHatchBrush(HatchStyleCross, 0xFF000000, 0xFFFFFFFF, &b), Ok);
         return b;
       },
       [](void* p) { return GdipDeleteBrush(static_cast<GpBrush*>(p)); }},
      {"texture brush",
       [&]() -> void* {
         GpTexture* b = nullptr;
         // The total allows one new object per row, so a texture must count once and not add a
         // second entry for its image.
         EXPECT_EQ(GdipCreateTexture(img(canvas), WrapModeTile, &b), Ok);
         return b;
       },
       [](void* p) { return GdipDeleteBrush(static_cast<GpBrush*>(p)); }},
      {"gradient brush",
       []() -> void* {
         GpLineGradient* b = nullptr;
         Point a(0, 0), z(8, 0);
         EXPECT_EQ(GdipCreateLineBrushI(&a, &z, 0xFF000000, 0xFFFFFFFF, WrapModeTile, &b), Ok);
         return b;
       },
       [](void* p) { return GdipDeleteBrush(static_cast<GpBrush*>(p)); }},
      {"path",
       []() -> void* {
         GpPath* p = nullptr;
         EXPECT_EQ(GdipCreatePath(FillModeAlternate, &p), Ok);
         return p;
       },
       [](void* p) { return GdipDeletePath(static_cast<GpPath*>(p)); }},
      {"font family",
       []() -> void* {
         GpFontFamily* f = nullptr;
         EXPECT_EQ(GdipGetGenericFontFamilySansSerif(&f), Ok);
         return f;
       },
       [](void* p) { return GdipDeleteFontFamily(static_cast<GpFontFamily*>(p)); }},
      {"font",
       []() -> void* {
         GpFontFamily* f = nullptr;
         GpFont* font = nullptr;
         EXPECT_EQ(GdipGetGenericFontFamilySerif(&f), Ok);
         EXPECT_EQ(GdipCreateFont(f, 12, FontStyleRegular, UnitPoint, &font), Ok);
         // The family goes before the font is returned, otherwise this row would leave two objects
         // and the total would be 4. The font has to outlive its family.
         EXPECT_EQ(GdipDeleteFontFamily(f), Ok);
         return font;
       },
       [](void* p) { return GdipDeleteFont(static_cast<GpFont*>(p)); }},
      {"string format",
       []() -> void* {
         GpStringFormat* f = nullptr;
         EXPECT_EQ(GdipCreateStringFormat(0, 0, &f), Ok);
         return f;
       },
       [](void* p) { return GdipDeleteStringFormat(static_cast<GpStringFormat*>(p)); }},
      {"cached bitmap",
       [&]() -> void* {
         GpCachedBitmap* c = nullptr;
         EXPECT_EQ(GdipCreateCachedBitmap(canvas, graphics, &c), Ok);
         return c;
       },
       [](void* p) { return GdipDeleteCachedBitmap(static_cast<GpCachedBitmap*>(p)); }},
  };
  // The canvas and its Graphics live through all sessions; only what each
  // row makes is counted on top of them.
  for (const Kind& k : kinds) {
    void* leaked = nullptr;
    {
      Session s;
      leaked = k.make();
      ASSERT_NE(leaked, nullptr) << k.name;
      // Canvas, outer Graphics and the forgotten object: 1 + 1 + 1 = 3.
      EXPECT_EQ(s.shutdown(), 3u) << k.name << " forgotten";
    }
    // Deleted before the next session opens, or it would raise the second total from 2 to 3.
    EXPECT_EQ(k.destroy(leaked), Ok) << k.name;
    Session s;
    void* deleted = k.make();
    EXPECT_EQ(k.destroy(deleted), Ok) << k.name;
    // Told apart without reading the freed object (the address sanitizer
    // stops the test if it is read).
    EXPECT_EQ(k.destroy(deleted), InvalidParameter) << k.name << " deleted twice";
    EXPECT_EQ(s.shutdown(), 2u) << k.name << " deleted";
  }
  EXPECT_EQ(GdipDeleteGraphics(graphics), Ok);
  EXPECT_EQ(GdipDisposeImage(img(canvas)), Ok);
  Session clean;
  EXPECT_EQ(clean.shutdown(), 0u);
}
