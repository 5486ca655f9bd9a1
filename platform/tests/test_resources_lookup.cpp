/*
 * Exercises Win32 resource calls such as LoadStringW, FindResourceW and LoadImageW against a small
 * in-memory table that takes the place of an executable's resources. The fixture installs the
 * table before a test and removes it afterwards; the calls find it through that global setting, so
 * most of them pass a null module. Pictures are named in the table and come from embedded PNG
 * files, which are decoded to cairo surfaces, and the tests read single pixels to tell which
 * picture was used.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include <cstring>

#include <platform/resources.h>
#include <platform/strings.h>

namespace {

using platform::ResourceTable;

// A program's table in miniature; the pictures are tests/data/*.png.
const ResourceTable& test_table() {
  // Static because its address is what gets installed. 203 is both a bitmap and an icon whose file
  // does not exist, and 201 is only a menu, so an icon can be missing in two ways and types must
  // not share their numbers.
  static const ResourceTable table{
      .strings = {{100, u"Skeleton"}, {101, u"Druhý"}, {117, u"Blok osm"}},
      .menus = {{201, {platform::menu_popup(u"&Program", {platform::menu_item(u"&Konec", 32768),
                                                          platform::menu_separator()})}}},
      .icons = {{202, {"test_icon_16.png", "test_icon_32.png", "test_icon_48.png"}},
                {203, {"no_such_file.png"}}},
      .bitmaps = {{203, "test_bitmap.png"}},
      .data = {{u"REGISTRY", 101, "test_bitmap.png"}},
  };
  return table;
}

class ResourcesTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::set_resource_table(&test_table()); }
  void TearDown() override { platform::set_resource_table(nullptr); }
};

// Colour of pixel (x, y) as 0xAARRGGBB.
uint32_t pixel(cairo_surface_t* s, int x, int y) {
  // cairo needs a flush before its pixels are read directly. Rows are stride bytes apart, which
  // may be more than 4 * width, and memcpy reads the native-endian word without assuming
  // alignment.
  cairo_surface_flush(s);
  const unsigned char* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
  uint32_t v;
  std::memcpy(&v, row + 4 * x, 4);
  return v;
}

TEST_F(ResourcesTest, LoadStringCopiesTruncatesOrPoints) {
  WCHAR buf[32];
  EXPECT_EQ(LoadStringW(nullptr, 100, buf, 32), 8);
  EXPECT_EQ(std::u16string(buf), u"Skeleton");
  // Room for five includes the terminator, so four characters are copied and counted.
  EXPECT_EQ(LoadStringW(nullptr, 100, buf, 5), 4);
  EXPECT_EQ(std::u16string(buf), u"Skel");
  const WCHAR* text = nullptr;
  // With size 0 the call stores a pointer to the string itself instead of copying. The length
  // comes from the return value, as a Win32 string resource need not end in a zero.
  EXPECT_EQ(LoadStringW(nullptr, 101, reinterpret_cast<LPWSTR>(&text), 0), 5);
  EXPECT_EQ(std::u16string(text, 5), u"Druhý");
  buf[0] = u'x';
  EXPECT_EQ(LoadStringW(nullptr, 555, buf, 32), 0);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
}

TEST_F(ResourcesTest, StringBlocksAreFoundAsWin32StoresThem) {
  // Strings 96..111 form block 7; string 100 is the fifth entry.
  HRSRC r = FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(7), 0);
  ASSERT_NE(r, nullptr);
  auto* words = static_cast<const WCHAR*>(LockResource(LoadResource(nullptr, r)));
  ASSERT_NE(words, nullptr);
  const WCHAR* p = words;
  // An entry is a length word followed by that many characters, and an absent string is a lone
  // zero. 96 to 99 are absent, so p moves one word four times and stops at string 100.
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(*p, 0) << i;
    p += 1 + *p;
  }
  ASSERT_EQ(*p, 8);
  EXPECT_EQ(std::u16string(p + 1, 8), u"Skeleton");
  // 16 length words plus the characters of Skeleton (8) and Druhý (5), since 101 lies in the same
  // block: 29 words.
  EXPECT_EQ(SizeofResource(nullptr, r), (16 + 8 + 5) * sizeof(WCHAR));
  // Block 8 (112..127) holds 117; block 9 holds nothing.
  EXPECT_NE(FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(8), 0), nullptr);
  EXPECT_EQ(FindResourceExW(nullptr, RT_STRING, MAKEINTRESOURCEW(9), 0), nullptr);
}

TEST_F(ResourcesTest, BitmapAndDataResourcesAreTheirFiles) {
  const platform::EmbeddedFile* png = platform::find_embedded_file("test_bitmap.png");
  ASSERT_NE(png, nullptr);
  HRSRC r = FindResourceW(nullptr, MAKEINTRESOURCEW(203), RT_BITMAP);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(LockResource(LoadResource(nullptr, r)), png->data);
  EXPECT_EQ(SizeofResource(nullptr, r), png->size);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(203), RT_BITMAP), r);  // found once, kept
  EXPECT_NE(FindResourceW(nullptr, MAKEINTRESOURCEW(101), u"registry"), nullptr);
  // The text #101 stands for the number 101, and the line above shows that type names match
  // regardless of letter case.
  EXPECT_NE(FindResourceW(nullptr, u"#101", u"REGISTRY"), nullptr);
  EXPECT_EQ(FindResourceW(nullptr, MAKEINTRESOURCEW(204), RT_BITMAP), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  EXPECT_EQ(SizeofResource(nullptr, reinterpret_cast<HRSRC>(0x1234)), 0u);
}

TEST_F(ResourcesTest, MenusAndLookupsByNumber) {
  const platform::MenuResource* m = platform::find_menu_resource(201);
  ASSERT_NE(m, nullptr);
  ASSERT_EQ(m->items.size(), 1u);
  EXPECT_EQ(m->items[0].flags & platform::kMenuPopup, platform::kMenuPopup);
  ASSERT_EQ(m->items[0].items.size(), 2u);
  EXPECT_EQ(m->items[0].items[0].id, 32768u);
  EXPECT_EQ(m->items[0].items[1].text, nullptr);
  EXPECT_EQ(platform::find_menu_resource(202), nullptr);
  UINT id = 0;
  EXPECT_TRUE(platform::resource_number(u"#42", &id));
  EXPECT_EQ(id, 42u);
  EXPECT_FALSE(platform::resource_number(u"NAME", &id));
  // The # must be followed by digits alone; #4x is not cut down to 4.
  EXPECT_FALSE(platform::resource_number(u"#4x", &id));
}

TEST_F(ResourcesTest, PngsDecodeToArgb) {
  cairo_surface_t* s = platform::load_embedded_png("test_bitmap.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(cairo_image_surface_get_format(s), CAIRO_FORMAT_ARGB32);
  EXPECT_EQ(cairo_image_surface_get_width(s), 4);
  EXPECT_EQ(pixel(s, 0, 1), 0xFFFFFFFFu);
  EXPECT_EQ(pixel(s, 3, 1), 0xFF000000u);
  cairo_surface_destroy(s);
  EXPECT_EQ(platform::load_embedded_png("missing.png"), nullptr);
}

TEST_F(ResourcesTest, IconImagesAreChosenByNearestSize) {
  // Each image has its own colour: 16 red, 32 green, 48 blue.
  struct Case {
    int asked;
    uint32_t colour;
  } cases[] = {{16, 0xFFFF0000}, {32, 0xFF00FF00}, {48, 0xFF0000FF}, {24, 0xFF00FF00},
               {8, 0xFFFF0000}, {64, 0xFF0000FF}};
  // 24 lies as far from 16 as from 32, and the larger image wins. 8 and 64 lie outside the range
  // and take the nearest end, 16 and 48.
  for (const Case& c : cases) {
    HICON icon = static_cast<HICON>(
        LoadImageW(nullptr, MAKEINTRESOURCEW(202), IMAGE_ICON, c.asked, c.asked, LR_DEFAULTCOLOR));
    ASSERT_NE(icon, nullptr) << c.asked;
    SIZE size{};
    ASSERT_TRUE(platform::icon_size(icon, &size));
    // The icon has the asked size, not that of its source image: for 64 the 48-pixel image is
    // scaled up.
    EXPECT_EQ(size.cx, c.asked);
    cairo_surface_t* s = platform::icon_surface(icon, c.asked);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(cairo_image_surface_get_width(s), c.asked);
    EXPECT_EQ(pixel(s, c.asked / 2, c.asked / 2), c.colour) << c.asked;
    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_EQ(platform::icon_surface(icon, c.asked), nullptr);  // gone
    EXPECT_FALSE(DestroyIcon(icon));
  }
}

TEST_F(ResourcesTest, LoadIconIsSharedAtTheLargeSize) {
  HICON a = LoadIconW(nullptr, MAKEINTRESOURCEW(202));
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(LoadIconW(reinterpret_cast<HINSTANCE>(0x400000), MAKEINTRESOURCEW(202)), a);
  SIZE size{};
  platform::icon_size(a, &size);
  EXPECT_EQ(size.cx, 32);
  // Reports success yet frees nothing, since LoadIconW hands the same handle to other callers.
  EXPECT_TRUE(DestroyIcon(a));
  EXPECT_NE(platform::icon_surface(a, 32), nullptr);  // shared icons stay
  // Without a size and LR_DEFAULTSIZE, the icon takes its largest image's size.
  HICON natural = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(202), IMAGE_ICON, 0, 0, 0));
  platform::icon_size(natural, &size);
  EXPECT_EQ(size.cx, 48);
  DestroyIcon(natural);
  HICON standard = static_cast<HICON>(LoadImageW(nullptr, MAKEINTRESOURCEW(202), IMAGE_ICON, 0, 0, LR_DEFAULTSIZE));
  platform::icon_size(standard, &size);
  EXPECT_EQ(size.cx, 32);
  DestroyIcon(standard);
}

TEST_F(ResourcesTest, MissingIconsGiveNullAndTheError) {
  for (UINT id : {201u, 203u}) {
    // Cleared so that an error left by an earlier call cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(LoadIconW(nullptr, MAKEINTRESOURCEW(id)), nullptr) << id;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
    SetLastError(0);
    EXPECT_EQ(LoadImageW(nullptr, MAKEINTRESOURCEW(id), IMAGE_ICON, 16, 16, LR_DEFAULTCOLOR), nullptr);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
  }
}

TEST_F(ResourcesTest, SystemIconsAndCursors) {
  HICON app = LoadIconW(nullptr, IDI_APPLICATION);
  HICON err = LoadIconW(nullptr, IDI_ERROR);
  ASSERT_NE(app, nullptr);
  ASSERT_NE(err, nullptr);
  EXPECT_NE(app, err);
  cairo_surface_t* s = platform::icon_surface(err, 32);
  ASSERT_NE(s, nullptr);
  uint32_t edge = pixel(s, 16, 4);  // on the red disc, away from the cross
  EXPECT_EQ(edge >> 24, 0xFFu);
  EXPECT_GT((edge >> 16) & 0xFF, 0xA0u);
  EXPECT_EQ(pixel(s, 0, 0), 0u);  // transparent corner

  HCURSOR arrow = LoadCursorW(nullptr, IDC_ARROW);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(LoadCursorW(nullptr, IDC_ARROW), arrow);
  EXPECT_EQ(platform::cursor_id(arrow), 32512u);
  EXPECT_EQ(platform::cursor_id(LoadCursorW(nullptr, IDC_WAIT)), 32514u);
  EXPECT_EQ(platform::cursor_id(app), 0u);
  EXPECT_EQ(LoadCursorW(nullptr, MAKEINTRESOURCEW(5)), nullptr);
  // A cursor handle is not accepted as an icon, so the shared arrow is refused here.
  EXPECT_FALSE(DestroyIcon(arrow));
}

}  // namespace

namespace {
// Two tables with the same icon number: each gets its own pictures.
TEST(ResourcesTables, SharedIconsFollowTheInstalledTable) {
  static const platform::ResourceTable red{.icons = {{500, {"test_icon_16.png"}}}};
  static const platform::ResourceTable blue{.icons = {{500, {"test_icon_48.png"}}}};
  // Both tables use number 500, so a cache of shared icons keyed by number alone would return the
  // red icon for the second call.
  platform::set_resource_table(&red);
  HICON a = LoadIconW(nullptr, MAKEINTRESOURCEW(500));
  platform::set_resource_table(&blue);
  HICON b = LoadIconW(nullptr, MAKEINTRESOURCEW(500));
  // Removed before the assertions, because a failing ASSERT_NE returns at once and would leave the
  // table installed for later tests. The pixels below also show that shared icons outlive the
  // removal of their table.
  platform::set_resource_table(nullptr);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(pixel(platform::icon_surface(a, 32), 16, 16), 0xFFFF0000u);
  EXPECT_EQ(pixel(platform::icon_surface(b, 32), 16, 16), 0xFF0000FFu);
}
}  // namespace
