// The screen saver's plain rules: the mode of a command line, the movement
// that ends the show, and which files of the folder are photographs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include <platform/user.h>
#include <platform/utf.h>

#include "saver/end_test.h"
#include "saver/mode.h"
#include "saver/photo_list.h"
#include "plain_window.h"

namespace {

using screensaver::Mode;
using screensaver_test::plain_window;

// The table pins the stripping order. In "//--Cx" the slashes go first, then the hyphens, and the
// rest is lower-cased to "cx". In "-/s" no slash leads, so only the hyphen goes and "/s" is left
// as the mode. A third word, like the 7 after 99, is dropped.
TEST(ScreensaverMode, WordsAreCutAtBlanksAndColonsAndLoseTheirSlashesThenHyphens) {
  struct Case {
    const char16_t* arguments;
    const char16_t* mode;
    const char16_t* next;
  } cases[] = {
      {u"", u"", u""},
      {u"/s", u"s", u""},
      {u"-S", u"s", u""},
      {u"/P 1234", u"p", u"1234"},
      {u"/p:1234", u"p", u"1234"},
      {u"  /c  :  99 7", u"c", u"99"},
      {u"//--Cx", u"cx", u""},
      {u"-/s", u"/s", u""},  // hyphens first, then slashes stay
      {u"s", u"s", u""},
  };
  for (const Case& c : cases) {
    screensaver::ModeWords w = screensaver::split_mode_words(c.arguments);
    // Both sides are compared by content, because building a u16string avoids comparing pointers.
    EXPECT_EQ(std::u16string(w.mode), c.mode) << platform::to_utf8(c.arguments);
    EXPECT_EQ(std::u16string(w.next), c.next) << platform::to_utf8(c.arguments);
  }
}

// The window must really exist: "/p 12" carries a well-formed number but falls back to the
// full-screen show, as a bare "/p" does. An empty line and unknown words such as "/x" lead to the
// settings.
TEST(ScreensaverMode, PreviewOnlyForAHandleThatNamesAWindow) {
  HWND window = plain_window(0, 0, 100, 100, WS_POPUP);
  ASSERT_NE(window, nullptr);
  const std::u16string handle = platform::to_utf16(std::to_string(reinterpret_cast<uintptr_t>(window)));
  // These strings must outlive the table below, which keeps only their c_str() pointers.
  const std::u16string preview = u"/p " + handle, colon = u"/P:" + handle, settings = u"/c " + handle;
  struct Case {
    const char16_t* arguments;
    Mode mode;
  } cases[] = {
      {u"", Mode::Settings},           {u"/c", Mode::Settings},       {u"/x", Mode::Settings},
      {u"/config", Mode::Settings},    {settings.c_str(), Mode::Settings},
      {u"/s", Mode::FullScreen},       {u"-S", Mode::FullScreen},     {u"/p 12", Mode::FullScreen},
      {u"/p", Mode::FullScreen},       {preview.c_str(), Mode::Preview}, {colon.c_str(), Mode::Preview},
  };
  for (const Case& c : cases) {
    screensaver::ModeChoice choice = screensaver::choose_mode(c.arguments);
    EXPECT_EQ(choice.mode, c.mode) << platform::to_utf8(c.arguments);
    // The parent is set for the preview alone, so "/c" followed by a valid handle still yields
    // null.
    EXPECT_EQ(choice.parent, c.mode == Mode::Preview ? window : nullptr) << platform::to_utf8(c.arguments);
  }
  DestroyWindow(window);
}

// A malformed word gives 0 as a whole, not its leading digits: "12ab" is 0, not 12. For the
// hexadecimal form, 0x4d2 is 4*256 + 13*16 + 2 = 1234.
TEST(ScreensaverMode, HandlesAreDecimalOrHexadecimalAfterZeroX) {
  struct Case {
    const char16_t* word;
    UINT_PTR handle;
  } cases[] = {
      {u"1234", 1234},   {u"0x4d2", 1234}, {u"0X4D2", 1234}, {u"0x", 0}, {u"", 0},
      {u"12ab", 0},      {u"0xg1", 0},     {u"-5", 0},       {u"0", 0},  {u"0x1a00007", 0x1a00007},
  };
  for (const Case& c : cases)
    EXPECT_EQ(reinterpret_cast<UINT_PTR>(screensaver::parse_handle(c.word)), c.handle) << platform::to_utf8(c.word);
}

// A screen-saver daemon starts the program as its display mode: with "-root"
// (its window in XSCREENSAVER_WINDOW) or "-window-id ID".
TEST(ScreensaverMode, TheDaemonsWindowTakesTheShow) {
  HWND window = plain_window(0, 0, 100, 100, WS_POPUP);
  ASSERT_NE(window, nullptr);
  const UINT_PTR id = reinterpret_cast<UINT_PTR>(window);
  char hex[32];
  // The cast matches the argument to %llx whatever the width of UINT_PTR; "0x", 16 digits and the
  // terminator fit easily in 32 characters.
  std::snprintf(hex, sizeof hex, "0x%llx", static_cast<unsigned long long>(id));
  const std::u16string dec = platform::to_utf16(std::to_string(id)), hexa = platform::to_utf16(hex);
  const std::u16string window_id = u"-window-id " + hexa, window_dec = u"-window-id " + dec,
                       preview_hex = u"/p " + hexa;
  struct Case {
    const char16_t* arguments;
    const char16_t* variable;
    Mode mode;
    bool into;
  } cases[] = {
      {u"-root", hexa.c_str(), Mode::FullScreen, true},
      {u"-root", dec.c_str(), Mode::FullScreen, true},
      {u"-root", u"", Mode::FullScreen, false},
      {u"-root", u"0x7fff0001", Mode::FullScreen, false},  // no such window
      {window_id.c_str(), u"", Mode::FullScreen, true},
      {window_dec.c_str(), u"", Mode::FullScreen, true},
      {u"-window-id 0x7fff0001", u"", Mode::FullScreen, false},
      {u"/s", hexa.c_str(), Mode::FullScreen, true},
      {u"/s", u"", Mode::FullScreen, false},
      {preview_hex.c_str(), u"", Mode::Preview, true},
      {u"", hexa.c_str(), Mode::Settings, false},
      {u"/c", hexa.c_str(), Mode::Settings, false},
  };
  // The variable counts only when the mode is the full-screen show: "/s" takes its window, while
  // "" and "/c" ignore it. An id that names no window leaves the parent null but keeps the mode.
  for (const Case& c : cases) {
    screensaver::ModeChoice choice = screensaver::choose_mode(c.arguments, c.variable);
    EXPECT_EQ(choice.mode, c.mode) << platform::to_utf8(c.arguments) << " " << platform::to_utf8(c.variable);
    EXPECT_EQ(choice.parent, c.into ? window : nullptr)
        << platform::to_utf8(c.arguments) << " " << platform::to_utf8(c.variable);
  }
  DestroyWindow(window);
}

// The limit is strict and applies to each axis separately. From (500, 400), a move to (503, 403)
// is 3 and 3 and does not end the show; (504, 403) is 4 and 3 and does not either, nor does a long
// move along one axis, such as (600, 400).
TEST(ScreensaverEndTest, BothAxesMustMoveMoreThanThreePixels) {
  const POINT start{500, 400};
  struct Case {
    int x, y;
    bool ends;
  } cases[] = {
      {500, 400, false}, {503, 403, false}, {497, 397, false}, {504, 404, true},  {496, 396, true},
      {510, 410, true},  {600, 400, false}, {500, 0, false},   {504, 403, false}, {490, 410, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(screensaver::moved_far_enough(start, MAKELPARAM(c.x, c.y)), c.ends) << c.x << "," << c.y;
  // Coordinates are signed words: a cursor left of the origin on a second screen.
  EXPECT_TRUE(screensaver::moved_far_enough({0, 0}, MAKELPARAM(static_cast<WORD>(-10), static_cast<WORD>(-10))));
  // Read as unsigned, -2 would become 65534 and this short move would count as far.
  EXPECT_FALSE(screensaver::moved_far_enough({0, 0}, MAKELPARAM(static_cast<WORD>(-2), static_cast<WORD>(-10))));
}

TEST(ScreensaverPhotos, OnlyJpgEntriesOfAnExistingFolder) {
  // mkdtemp overwrites the six X characters in place, so the template has to be a writable string;
  // afterwards it holds the real folder name.
  std::string tmpl = (std::filesystem::temp_directory_path() / "screensaver_photos_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  const std::string dir = tmpl;
  // Each stream is a temporary that closes at the end of its statement, so the files are complete
  // before the search.
  for (const char* name : {"a.jpg", "B.JPG", "c.jpeg", "d.png", "e.jpg.txt"}) std::ofstream(dir + "/" + name) << "x";
  std::filesystem::create_directory(dir + "/sub");
  std::ofstream(dir + "/sub/f.jpg") << "x";

  CSimpleArray<CString> photos;
  const std::u16string folder = platform::to_utf16(dir);
  ASSERT_TRUE(screensaver::find_photos(folder.c_str(), photos));
  std::vector<std::string> found;
  for (int i = 0; i < photos.GetSize(); ++i) found.push_back(platform::to_utf8(std::u16string(photos[i])));
  // Sorting makes the result independent of the order in which the folder is read; capital B sorts
  // before small a.
  std::sort(found.begin(), found.end());
  // The entries are full paths, the extension matches in either case, and sub/f.jpg is absent
  // because subfolders are not searched.
  EXPECT_EQ(found, (std::vector<std::string>{dir + "/B.JPG", dir + "/a.jpg"}));

  CSimpleArray<CString> none;
  const std::u16string missing = folder + u"/missing";
  // A missing folder and an empty name both return false and add nothing to the array.
  EXPECT_FALSE(screensaver::find_photos(missing.c_str(), none));
  EXPECT_FALSE(screensaver::find_photos(u"", none));
  EXPECT_EQ(none.GetSize(), 0);
  std::filesystem::remove_all(dir);
}

}  // namespace
