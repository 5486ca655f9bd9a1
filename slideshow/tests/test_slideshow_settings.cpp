// The real program without file words: the settings dialog and what it
// stores in the registry.
#include <gtest/gtest.h>

#include <filesystem>

#include <platform/utf.h>

#include "registry_fixture.h"
#include "slideshow_run.h"

namespace slideshow_test {
namespace {

using Value = std::optional<std::pair<DWORD, std::vector<BYTE>>>;

Value dword(DWORD v) { return std::make_pair(DWORD{REG_DWORD}, std::vector<BYTE>{BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)}); }

constexpr DWORD kDesktopRef = 0x00A56E3A;  // the desktop colour as a colour reference

class Settings : public SlideshowProgram {
 protected:
  void expect_nothing_stored() {
    EXPECT_TRUE(key_exists());
    for (const char16_t* name : {u"barvaPozadi", u"interval", u"cyklickyOpakovat"})
      EXPECT_EQ(value(name), std::nullopt) << platform::to_utf8(name);
  }
  void expect_stored(DWORD colour, DWORD interval, DWORD repeat) {
    EXPECT_EQ(value(u"barvaPozadi"), dword(colour));
    EXPECT_EQ(value(u"interval"), dword(interval));
    EXPECT_EQ(value(u"cyklickyOpakovat"), dword(repeat));
  }
  // Pixels of exactly this colour in a screenshot.
  int count(const std::string& shot, Pixel colour) {
    std::u16string file = platform::to_utf16(path(shot));
    Gdiplus::Bitmap b(file.c_str());
    int n = 0;
    for (UINT y = 0; y < b.GetHeight(); ++y)
      for (UINT x = 0; x < b.GetWidth(); ++x) {
        Gdiplus::Color c;
        b.GetPixel(static_cast<INT>(x), static_cast<INT>(y), &c);
        n += Pixel{c.GetR(), c.GetG(), c.GetB()} == colour;
      }
    return n;
  }
};

TEST_F(Settings, FirstStartOpensTheDialogAndCreatesTheEmptyKey) {
  ASSERT_FALSE(key_exists());
  auto r = run({}, "dump DIR/dump.txt");
  // The end of the script closes the dialog: nothing saved, exit code 0.
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string dump = read("dump.txt");
  EXPECT_NE(dump.find("class=\"#32770\" id=0 text=\"Slideshow - Nastavení\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("class=\"Edit\" id=201 text=\"5\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("id=202 text=\"Cyklicky opakovat až do stisku klávesy <Esc>\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("checked=0"), std::string::npos) << dump;
  EXPECT_NE(dump.find("id=203 text=\"Vybrat barvu pozadí\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("id=2 text=\"Storno\""), std::string::npos) << dump;
  // No presentation window.
  EXPECT_EQ(dump.find("class=\"Slideshow\""), std::string::npos) << dump;
  expect_nothing_stored();
}

TEST_F(Settings, OkTakesIntervalsFromOneTo999AndSavesAllThree) {
  struct Case {
    DWORD stored_before;  // 0: none
    const char* typed;
    DWORD saved;
  } cases[] = {
      {0, "999", 999}, {0, "1", 1},   {0, "1000", 5}, {0, "0", 5},
      {7, "abc", 7},   {7, "", 7},    {7, "-3", 7},   {12, "  42  ", 42},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all(dir_ + "/config");
    if (c.stored_before) set_dword(u"interval", c.stored_before);
    auto r = run({}, std::string("type 201 ") + c.typed + "\ncommand 1\ndump DIR/never.txt");
    EXPECT_EQ(r.exit_code, 0) << c.typed << "\n" << r.stderr_text;
    EXPECT_FALSE(exists("never.txt")) << "OK did not close the dialog";
    expect_stored(kDesktopRef, c.saved, 0);
  }
}

TEST_F(Settings, StoredValuesFillTheDialog) {
  // The text "5" with its terminator: four bytes, read as the number 53.
  set_value(u"interval", REG_SZ, {'5', 0, 0, 0});
  set_dword(u"cyklickyOpakovat", 5);  // any non-zero value repeats
  auto r = run({}, "dump DIR/dump.txt\ncommand 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string dump = read("dump.txt");
  EXPECT_NE(dump.find("class=\"Edit\" id=201 text=\"53\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("checked=1"), std::string::npos) << dump;
  expect_stored(kDesktopRef, 53, 1);
}

TEST_F(Settings, TheCheckBoxSetsRepetition) {
  auto r = run({}, "check 202 1\ncommand 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  expect_stored(kDesktopRef, 5, 1);
}

TEST_F(Settings, StornoStoresNothingEvenAfterAColourWasChosen) {
  auto r = run({}, "type 201 999\ncheck 202 1\ncolor 0x123456\nbutton 203\ncommand 2\ndump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_FALSE(exists("never.txt"));
  expect_nothing_stored();
}

TEST_F(Settings, AChosenColourShowsInTheSwatchAndOkStoresIt) {
  set_dword(u"interval", 9);
  auto r = run({}, R"(
screenshot DIR/before.png
color 0x123456
button 203
screenshot DIR/after.png
dump DIR/dump.txt
command 1
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  // The colour dialog opened on the current colour.
  EXPECT_NE(read("dump.txt").find("event color (proposed 0xA56E3A) -> 0x123456"), std::string::npos)
      << read("dump.txt");
  // The swatch is 92 x 12 dialog units; most of it is the colour.
  const Pixel chosen{0x56, 0x34, 0x12};
  EXPECT_GT(count("before.png", kDesktop), 1000);
  EXPECT_EQ(count("before.png", chosen), 0);
  EXPECT_GT(count("after.png", chosen), 1000);
  EXPECT_EQ(count("after.png", kDesktop), 0);
  expect_stored(0x123456, 9, 0);
}

TEST_F(Settings, ACancelledColourDialogChangesNothing) {
  auto r = run({}, "cancel\nbutton 203\ncommand 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  expect_stored(kDesktopRef, 5, 0);
}

TEST_F(Settings, OkChangesOnlyTheLinesOfTheValuesItWrites) {
  mkdir("config/varneta");
  write("config/varneta/registry.reg", kHandWrittenStore);
  auto r = run({}, "dump DIR/dump.txt\ntype 201 8\ncommand 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(read("dump.txt").find("id=201 text=\"9\""), std::string::npos) << read("dump.txt");
  // The interval's line changes, keeping its comment; the two values it could
  // not read come after the last line of the key it could.
  std::string expected = kHandWrittenStore;
  const std::string interval = "\"interval\"=dword:00000009 ; nine seconds\r\n";
  expected.replace(expected.find(interval), interval.size(),
                   "\"interval\"=dword:00000008 ; nine seconds\r\n"
                   "\"barvaPozadi\"=dword:00a56e3a\r\n"
                   "\"cyklickyOpakovat\"=dword:00000000\r\n");
  EXPECT_EQ(read("config/varneta/registry.reg"), expected);
  expect_stored(kDesktopRef, 8, 0);
  // Said on stderr, once, where the user looks.
  EXPECT_NE(r.stderr_text.find(store_file() + ": line 16 is not understood; it is kept as it is"),
            std::string::npos)
      << r.stderr_text;
}

TEST_F(Settings, AStoreThatCannotBeCreatedOpensTheDialogOnTheDefaults) {
  // A file where the store's folder should be: nothing is read or written.
  write("config/varneta", "not a folder");
  auto r = run({}, "dump DIR/dump.txt\ntype 201 9\ncommand 1\ndump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0x80004005 & 0xFF) << r.stderr_text;  // E_FAIL, as the system keeps its low byte
  EXPECT_NE(read("dump.txt").find("class=\"Edit\" id=201 text=\"5\""), std::string::npos) << read("dump.txt");
  EXPECT_FALSE(exists("never.txt"));
  EXPECT_EQ(read("config/varneta"), "not a folder");
}

TEST_F(Settings, AReadOnlyConfigurationFolderOpensTheDialogAndFailsOnlyOnOk) {
  UnwritableFolder config(dir_ + "/config");
  if (!config.works()) GTEST_SKIP() << "this file system lets files be made in a read-only folder";
  auto storno = run({}, "dump DIR/dump.txt\ncommand 2");
  EXPECT_EQ(storno.exit_code, 0) << storno.stderr_text;
  EXPECT_NE(read("dump.txt").find("class=\"Edit\" id=201 text=\"5\""), std::string::npos) << read("dump.txt");
  auto ok = run({}, "command 1");
  EXPECT_EQ(ok.exit_code, 0x80004005 & 0xFF) << ok.stderr_text;
  EXPECT_FALSE(std::filesystem::exists(dir_ + "/config/varneta"));
}

TEST_F(Settings, ASaveThatFailsEndsWithEFailAfterTheDialogCloses) {
  // A folder in the store file's place: it reads as empty, but nothing can
  // be written over it.
  std::filesystem::create_directories(dir_ + "/config/varneta/registry.reg");
  auto r = run({}, "dump DIR/dump.txt\ntype 201 9\ncommand 1\ndump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0x80004005 & 0xFF) << r.stderr_text;
  EXPECT_TRUE(exists("dump.txt"));
  EXPECT_FALSE(exists("never.txt"));
}

}  // namespace
}  // namespace slideshow_test
