// The real program on the headless backend: the full-screen show of the
// folder, what ends it, the preview's fallback, and the settings dialog with
// what it stores.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <platform/utf.h>

#include "registry_fixture.h"
#include "screensaver_run.h"

namespace screensaver_test {
namespace {

constexpr Pixel kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 160, 0};

// JPEG is lossy, so a photograph's colour may come back slightly changed: each channel may differ
// by up to 23. Background colours are drawn directly and are compared exactly elsewhere.
bool near(Pixel a, Pixel b) { return std::abs(a.r - b.r) < 24 && std::abs(a.g - b.g) < 24 && std::abs(a.b - b.b) < 24; }

class FullScreen : public ScreensaverProgram {
 protected:
  // A folder of two JPEG photographs and one that the show must skip.
  void photos() {
    mkdir("fotky");
    image("fotky/a.jpg", 200, 100, kRed);
    // The upper-case extension checks that the search ignores case.
    image("fotky/B.JPG", 200, 100, kBlue);
    // Green appears in no expected result; it would show up only if ".jpeg" were matched as well.
    image("fotky/c.jpeg", 200, 100, kGreen);
    set_folder("DIR/fotky");
  }
  // The centre of the 1024 x 768 screen, where a centred photograph of any size is visible.
  Pixel middle(const std::string& shot) { return pixel(shot, 512, 384); }
};

TEST_F(FullScreen, ShowsTheJpgPhotographsOfTheFolderInAnEndlessLoop) {
  photos();
  set_dword(u"interval", 2);
  // A COLORREF is 0x00BBGGRR, so this is red 0x99, green 0x66, blue 0x33, the pixel expected
  // below.
  set_dword(u"barvaPozadi", 0x00336699);
  // The first tick is posted while the window is being set up, so 0.png already has a photograph.
  // With an interval of 2 seconds nothing may change at 1999 ms, and one millisecond more brings
  // the second photograph.
  auto r = run({"/s"}, R"(
dump DIR/dump.txt
screenshot DIR/0.png
advance 1999
screenshot DIR/still.png
advance 1
screenshot DIR/1.png
advance 2000
screenshot DIR/2.png
advance 2000
screenshot DIR/3.png
key A
dump DIR/never.txt
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string dump = read("dump.txt");
  EXPECT_NE(dump.find("class=\"ScreensaverHlavni\" id=0 text=\"\" rect=0,0,1024,768 client=1024x768 visible=1"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("cursor visible=0"), std::string::npos) << dump;
  // Natural size, centred, on the stored colour.
  EXPECT_EQ(pixel("0.png", 411, 333), (Pixel{0x99, 0x66, 0x33}));
  EXPECT_EQ(pixel("0.png", 0, 0), (Pixel{0x99, 0x66, 0x33}));
  // 200 x 100 centred in 1024 x 768 starts at (412, 334). The pixel at (411, 333) is therefore
  // still background, and (413, 335) already belongs to the photograph.
  EXPECT_TRUE(near(pixel("0.png", 413, 335), middle("0.png"))) << pixel("0.png", 413, 335);
  // The file system's order: either photograph may come first; c.jpeg never.
  const Pixel first = middle("0.png"), second = middle("1.png");
  EXPECT_TRUE((near(first, kRed) && near(second, kBlue)) || (near(first, kBlue) && near(second, kRed)))
      << first << " " << second;
  EXPECT_EQ(middle("still.png"), first);
  // With two photographs the index runs 0, 1, 0, 1, so the third picture equals the first and the
  // fourth equals the second.
  EXPECT_EQ(middle("2.png"), first);
  EXPECT_EQ(middle("3.png"), second);
  // The release of key A closes the show, so the script never reaches its last dump.
  EXPECT_FALSE(exists("never.txt"));
  EXPECT_TRUE(r.ended_early());
}

TEST_F(FullScreen, EndsOnKeysButtonsTheWheelAndALargeEnoughMovement) {
  photos();
  // The moves show both parts of the rule: 3 on both axes is not more than 3, and a long move
  // along one axis does not count, while 4 on both axes ends the show.
  struct Case {
    const char* steps;
    bool ends;
  } cases[] = {
      {"key SPACE", true},
      {"key ESCAPE", true},
      {"keydown A", false},  // only the release counts
      {"key ALT", false},    // system keys
      {"key F10", false},
      {"key ALT+X", false},
      {"click 0 0", true},
      {"rclick 0 0", true},
      {"wheel -1", true},
      {"move 3 3", false},
      {"move 100 0", false},
      {"move 0 300", false},
      {"move 4 4", true},
      {"move 10 10", true},
  };
  for (const Case& c : cases) {
    // The dump is written only when the show has outlived the step. The last key then ends a show
    // that is still running, so that each case finishes.
    auto r = run({"/s"}, std::string(c.steps) + "\nadvance 1\ndump DIR/after.txt\nkey A\n");
    EXPECT_EQ(r.exit_code, 0) << c.steps << r.stderr_text;
    EXPECT_EQ(!exists("after.txt"), c.ends) << c.steps;
    // A file left by a case that went on would make the next case look as if it had gone on too.
    std::remove(path("after.txt").c_str());
  }
}

TEST_F(FullScreen, AFolderThatIsMissingEndsAtOnceAndAnEmptyOneShowsTheBackground) {
  set_folder("DIR/nowhere");
  // The hyphen and the capital letter also check that the mode word is normalised to "s".
  auto missing = run({"-S"}, "dump DIR/never.txt");
  EXPECT_EQ(missing.exit_code, 0) << missing.stderr_text;
  EXPECT_FALSE(exists("never.txt"));
  EXPECT_TRUE(missing.ended_early());

  // A cleared folder in the dialog is a folder that does not exist.
  set_folder("");
  // The stored value is an empty text, not an absent one: read_folder returns true with an empty
  // path, and find_photos then reports that no such folder exists.
  auto cleared = run({"/s"}, "dump DIR/never.txt");
  EXPECT_FALSE(exists("never.txt"));
  EXPECT_TRUE(cleared.ended_early());

  mkdir("prazdna");
  // A PNG does not match "*.jpg", so the folder exists but the list stays empty, and each tick
  // returns before it picks a photograph.
  image("prazdna/only.png", 10, 10, kRed);
  set_folder("DIR/prazdna");
  set_dword(u"barvaPozadi", 0x00102030);
  // Ten seconds cover several ticks that must change nothing. The movement then shows that an
  // empty show can still be ended.
  auto empty = run({"/s"}, "screenshot DIR/0.png\nadvance 10000\nscreenshot DIR/1.png\nmove 50 50\ndump DIR/never.txt");
  EXPECT_EQ(empty.exit_code, 0) << empty.stderr_text;
  for (const char* shot : {"0.png", "1.png"}) {
    EXPECT_EQ(pixel(shot, 512, 384), (Pixel{0x30, 0x20, 0x10})) << shot;
    EXPECT_EQ(pixel(shot, 5, 5), (Pixel{0x30, 0x20, 0x10})) << shot;
  }
  EXPECT_FALSE(exists("never.txt"));
}

TEST_F(FullScreen, APhotographThatDoesNotDecodeShowsTheBackgroundForItsInterval) {
  mkdir("fotky");
  image("fotky/a.jpg", 200, 100, kRed);
  // The name matches the pattern, so the entry takes its turn in the list; it fails only when the
  // picture is decoded.
  std::ofstream(path("fotky/broken.jpg")) << "not a photograph";
  set_folder("DIR/fotky");
  // No interval is stored, so the default of 5 seconds brings the second entry at 5000 ms.
  auto r = run({"/s"}, "screenshot DIR/0.png\nadvance 5000\nscreenshot DIR/1.png\nkey A");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<Pixel> seen{pixel("0.png", 512, 384), pixel("1.png", 512, 384)};
  // The order of the two files is not fixed, so exactly one of the two shots must show the bare
  // background, whichever it is.
  EXPECT_EQ(std::count(seen.begin(), seen.end(), kDesktop), 1) << seen[0] << " " << seen[1];
  EXPECT_TRUE(near(seen[0], kRed) || near(seen[1], kRed)) << seen[0] << " " << seen[1];
}

TEST_F(FullScreen, TheDefaultsAreThePictureFolderFiveSecondsAndTheDesktopColour) {
  // The setup points HOME into the test's folder and unsets XDG_PICTURES_DIR, so the default
  // picture folder is this one.
  mkdir("home/Pictures");
  image("home/Pictures/a.jpg", 200, 100, kRed);
  auto r = run({"/s"}, "screenshot DIR/0.png\nadvance 5000\nkey A");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_TRUE(near(pixel("0.png", 512, 384), kRed)) << pixel("0.png", 512, 384);
  EXPECT_EQ(pixel("0.png", 5, 5), kDesktop);
  // The first start created the key, empty.
  EXPECT_TRUE(key_exists());
  // Running on defaults must not store them: the values stay absent.
  EXPECT_FALSE(value(u"interval"));
  EXPECT_FALSE(value(u"slozka"));
}

TEST_F(FullScreen, AFolderValueThatIsNotTextEndsQuietly) {
  photos();
  // A number where text is expected makes read_folder raise ERROR_INVALID_DATA; the program must
  // turn that into a quiet end with exit code 0.
  set_dword(u"slozka", 5);
  auto r = run({"/s"}, "dump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_FALSE(exists("never.txt"));
  // Nothing stored was touched.
  EXPECT_EQ(value(u"slozka")->first, static_cast<DWORD>(REG_DWORD));
}

TEST_F(FullScreen, APreviewHandleThatNamesNoWindowRunsTheFullScreenShow) {
  photos();
  // Two handles parse but name no window, the second cut off at the colon, and the last case has
  // no handle at all. All three leave the parent null.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{"/p", "123456"}, {"/p:999"}, {"/P"}}) {
    auto r = run(args, "dump DIR/dump.txt\nkey A");
    EXPECT_EQ(r.exit_code, 0) << args[0] << r.stderr_text;
    EXPECT_NE(read("dump.txt").find("class=\"ScreensaverHlavni\""), std::string::npos) << args[0];
  }
}

// As a screen-saver daemon's display mode the show fills the daemon's window
// (here one of 640 x 480, id 4242) instead of a screen of its own.
TEST_F(FullScreen, ADaemonsWindowShowsThePhotographsInItsClientArea) {
  photos();
  set_dword(u"barvaPozadi", 0x00336699);
  // 0x1092 is 4242, so both spellings name the same window. The cases pass it as an argument or
  // through the daemon's variable, which "/s" obeys as well.
  struct Case {
    std::vector<std::string> args;
    const char* variable;
  } cases[] = {
      {{"-window-id", "0x1092"}, nullptr},
      {{"-window-id", "4242"}, nullptr},
      {{"-root"}, "0x1092"},
      {{"-root"}, "4242"},
      {{"/s"}, "0x1092"},
  };
  for (const Case& c : cases) {
    std::map<std::string, std::string> env{{"PLATFORM_FOREIGN_WINDOW", "4242:640x480"}};
    // Set only where the case needs it, so the "-window-id" cases prove that the argument alone is
    // enough.
    if (c.variable) env["XSCREENSAVER_WINDOW"] = c.variable;
    const std::string shown = c.args[0] + (c.variable ? std::string(" in ") + c.variable : "");
    auto r = run(c.args, "dump DIR/dump.txt\nscreenshot DIR/shown.png", env);
    EXPECT_EQ(r.exit_code, 0) << shown << r.stderr_text;
    const std::string dump = read("dump.txt");
    EXPECT_NE(dump.find("class=\"ScreensaverHlavni\" id=0 text=\"\" rect=0,0,640,480 client=640x480 visible=1"),
              std::string::npos)
        << shown << dump;
    // The 200 x 100 photograph centred at its natural size, the stored colour around it.
    const Pixel middle = pixel("shown.png", 320, 240);
    EXPECT_TRUE(near(middle, kRed) || near(middle, kBlue)) << shown << middle;
    // In 640 x 480 the photograph covers x from 220 to 419, so 219 is the last background column
    // on its left. The next check takes the last pixel of the client area.
    EXPECT_EQ(pixel("shown.png", 219, 240), (Pixel{0x99, 0x66, 0x33})) << shown;
    EXPECT_EQ(pixel("shown.png", 639, 479), (Pixel{0x99, 0x66, 0x33})) << shown;
  }
  // A daemon's window that is gone: the show of its own, over the screen.
  auto r = run({"-root"}, "dump DIR/dump.txt", {{"XSCREENSAVER_WINDOW", "0x1093"}});
  // 0x1093 is 4243, and this run is given no foreign window. The parent stays null and the window
  // takes the size of the screen.
  EXPECT_NE(read("dump.txt").find("class=\"ScreensaverHlavni\" id=0 text=\"\" rect=0,0,1024,768"), std::string::npos)
      << read("dump.txt");
}

// Two processes on one desktop: a second full-screen start beside a running
// show ends at once, without a window, and the first goes on.
TEST_F(FullScreen, ASecondStartInAnotherProcessEndsAtOnce) {
  photos();
  // Both processes are given the same desktop path, which is how the second one can find the
  // window of the first.
  const std::map<std::string, std::string> desktop{{"PLATFORM_HEADLESS_DESKTOP", path("desktop")}};
  program_test::FolderRun first;
  // The run blocks until its program ends, so it needs a thread of its own. The wait-file step
  // keeps the first show alive until the second start is over.
  std::thread running([&] { first = run({"/s"}, "dump DIR/first.txt\nwait-file DIR/second-done\ndump DIR/first-after.txt", desktop); });
  // Polls for up to 2000 x 10 ms, about 20 seconds, because the second start proves something only
  // once the first window exists.
  for (int i = 0; i < 2000 && !exists("first.txt"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(exists("first.txt"));
  program_test::FolderRun second = run({"/s"}, "dump DIR/second.txt", desktop);
  // Written after the second run has returned, so the first show was running during all of it.
  write("second-done", "");
  // The thread writes its result into `first` by reference, so nothing may read it before the
  // join.
  running.join();
  EXPECT_EQ(second.exit_code, 0) << second.stderr_text;
  EXPECT_FALSE(exists("second.txt")) << read("second.txt");
  EXPECT_TRUE(second.ended_early());
  // (Both runs write the folder's one stderr file: the first's is lost.)
  EXPECT_EQ(first.exit_code, 0);
  EXPECT_NE(read("first-after.txt").find("class=\"ScreensaverHlavni\""), std::string::npos);
  // Once the first has ended, a start shows again.
  program_test::FolderRun third = run({"/s"}, "dump DIR/third.txt", desktop);
  EXPECT_NE(read("third.txt").find("class=\"ScreensaverHlavni\""), std::string::npos) << third.stderr_text;
}

class Preview : public ScreensaverProgram {};

TEST_F(Preview, ThePictureAndTheNameFillTheOtherProgramsWindowUntilItCloses) {
  // A minute of simulated time gives any timer the chance to change the picture before the second
  // screenshot.
  auto r = run({"/p", "4242"}, "dump DIR/dump.txt\nscreenshot DIR/preview.png\nadvance 60000\nscreenshot DIR/later.png",
               {{"PLATFORM_FOREIGN_WINDOW", "4242:320x240"}});
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  // Unlike the shows above, the preview has to last until the end of the script.
  EXPECT_FALSE(r.ended_early()) << r.stderr_text;
  const std::string dump = read("dump.txt");
  EXPECT_NE(dump.find("class=\"ScreensaverNahled\" id=0 text=\"ScreensaverNahled\" rect=0,0,320,240 client=320x240 "
                      "visible=1"),
            std::string::npos)
      << dump;
  EXPECT_EQ(dump.find("ScreensaverHlavni"), std::string::npos) << dump;
  // 246 x 185 at its natural size at (37, 27) on the button face.
  const Pixel face{212, 208, 200};
  // The picture covers x from 37 to 282 and y from 27 to 211, as (240 - 185) / 2 is cut to 27.
  // These points lie just outside its edges or in the corners; the next loop takes points just
  // inside.
  for (auto [x, y] : {std::pair{36, 120}, {283, 120}, {160, 212}, {0, 0}, {319, 239}})
    EXPECT_EQ(pixel("preview.png", x, y), face) << x << "," << y;
  for (auto [x, y] : {std::pair{37, 120}, {282, 120}, {160, 211}, {37, 27}})
    EXPECT_NE(pixel("preview.png", x, y), face) << x << "," << y;
  // The name in strong yellow above the picture.
  const std::u16string file = platform::to_utf16(path("preview.png"));
  Gdiplus::Bitmap shot(file.c_str());
  int yellow = 0;
  // The text starts at row 6 and the picture at row 27, so these rows hold only the name on the
  // plain button face.
  for (int y = 6; y < 27; ++y)
    for (int x = 0; x < 320; ++x) {
      Gdiplus::Color c;
      shot.GetPixel(x, y, &c);
      // Only the exact text colour counts, 0x0020FFFF as red 255, green 255, blue 32; pixels
      // blended at the edges of letters do not.
      if (c.GetR() == 255 && c.GetG() == 255 && c.GetB() == 32) ++yellow;
    }
  EXPECT_GT(yellow, 20);
  // No timer: the preview never changes.
  for (auto [x, y] : {std::pair{100, 100}, {200, 150}, {160, 12}})
    EXPECT_EQ(pixel("later.png", x, y), pixel("preview.png", x, y)) << x << "," << y;
}

class Settings : public ScreensaverProgram {};

TEST_F(Settings, OpensForTheSettingsWordsAndEndsWithoutAShow) {
  // Covers no argument, "c" in several spellings with an unused handle, and words that match no
  // mode. All of them leave the default, settings.
  for (std::vector<std::string> args : std::vector<std::vector<std::string>>{{}, {"/c"}, {"/C:1234"}, {"-c", "77"},
                                                                              {"/x"}, {"settings"}}) {
    // Button 2 is IDCANCEL. It closes the dialog and with it the program, so the second dump must
    // not appear.
    auto r = run(args, "dump DIR/dump.txt\nbutton 2\ndump DIR/never.txt");
    const std::string shown = args.empty() ? "(none)" : args[0];
    EXPECT_EQ(r.exit_code, 0) << shown << r.stderr_text;
    const std::string dump = read("dump.txt");
    EXPECT_NE(dump.find("class=\"#32770\" id=0 text=\"Screensaver - Nastavení\""), std::string::npos)
        << shown << dump;
    EXPECT_EQ(dump.find("ScreensaverHlavni"), std::string::npos) << shown;
    EXPECT_FALSE(exists("never.txt")) << shown;
  }
}

TEST_F(Settings, ShowsTheStoredValuesAndOkStoresFolderIntervalAndColour) {
  set_folder("DIR/stara");
  set_dword(u"interval", 12);
  // The numbers are control ids: 201 is the folder box, 203 the interval box, 204 the colour
  // button, and 1 is IDOK, which stores everything.
  auto r = run({"/c"}, R"(
screenshot DIR/dialog.png
dump DIR/before.txt
type 201 DIR/nová složka
type 203 30
color 0x00123456
button 204
button 1
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string before = read("before.txt");
  EXPECT_NE(before.find("id=201 text=\"" + dir_ + "/stara\""), std::string::npos) << before;
  EXPECT_NE(before.find("id=203 text=\"12\""), std::string::npos) << before;
  auto folder = value(u"slozka");
  ASSERT_TRUE(folder);
  EXPECT_EQ(folder->first, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(folder->second, sz_bytes(dir_ + "/nová složka"));
  EXPECT_EQ(value(u"interval")->second, (std::vector<BYTE>{30, 0, 0, 0}));
  EXPECT_EQ(value(u"barvaPozadi")->first, static_cast<DWORD>(REG_DWORD));
  // A DWORD is stored with its low byte first, so 0x00123456 becomes 56 34 12 00.
  EXPECT_EQ(value(u"barvaPozadi")->second, (std::vector<BYTE>{0x56, 0x34, 0x12, 0}));
}

TEST_F(Settings, AnIntervalOutsideOneTo999KeepsTheOldOneAndStornoStoresNothing) {
  set_dword(u"interval", 7);
  struct Case {
    const char* typed;
    DWORD stored;
  } cases[] = {{"1000", 7}, {"0", 7}, {"", 7}, {"999", 999}, {"1", 1}};
  for (const Case& c : cases) {
    // Restored for each case; otherwise the 999 stored by one case would be the old value of the
    // next.
    set_dword(u"interval", 7);
    auto r = run({"/c"}, std::string("type 203 ") + c.typed + "\nbutton 1");
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    // 999 is 0x03E7, so two bytes are needed: E7, then 03.
    EXPECT_EQ(value(u"interval")->second, (std::vector<BYTE>{BYTE(c.stored), BYTE(c.stored >> 8), 0, 0})) << c.typed;
  }

  set_dword(u"interval", 7);
  // Taken before the run and compared after it, so the test holds whether or not these values
  // exist.
  const auto folder = value(u"slozka"), colour = value(u"barvaPozadi");
  auto r = run({}, "type 203 20\ntype 201 /elsewhere\ncolor 0x00FFFFFF\nbutton 204\nbutton 2");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(value(u"interval")->second, (std::vector<BYTE>{7, 0, 0, 0}));
  EXPECT_EQ(value(u"slozka"), folder);
  EXPECT_EQ(value(u"barvaPozadi"), colour);
}

TEST_F(Settings, TheFolderButtonPicksAFolderAndACancelFillsAnEmptyBoxWithTheCurrentOne) {
  mkdir("vybrana");
  // "type 201" without a text empties the box. The folder choice that follows is cancelled, so the
  // box must be filled from elsewhere, and OK then stores that path.
  auto r = run({"/c"}, R"(
folder DIR/vybrana
button 202
dump DIR/picked.txt
type 201
cancel
button 202
dump DIR/cancelled.txt
button 1
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(read("picked.txt").find("id=201 text=\"" + dir_ + "/vybrana\""), std::string::npos) << read("picked.txt");
  // The path expected after the cancel is the working directory of the test process itself.
  char cwd[4096];
  ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
  EXPECT_NE(read("cancelled.txt").find("id=201 text=\"" + std::string(cwd) + "\""), std::string::npos)
      << read("cancelled.txt");
  EXPECT_EQ(value(u"slozka")->second, sz_bytes(cwd));
}

TEST_F(Settings, TheFirstStartShowsTheDefaultsAndCreatesTheKey) {
  auto r = run({"/c"}, "dump DIR/dump.txt\nbutton 2");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  const std::string dump = read("dump.txt");
  // The test never creates this folder: the default path is shown whether or not it exists.
  EXPECT_NE(dump.find("id=201 text=\"" + dir_ + "/home/Pictures\""), std::string::npos) << dump;
  EXPECT_NE(dump.find("id=203 text=\"5\""), std::string::npos) << dump;
  EXPECT_TRUE(key_exists());
}

TEST_F(FullScreen, AStoreThatCannotBeWrittenShowsThePictureFolderWithTheDefaults) {
  mkdir("home/Pictures");
  image("home/Pictures/a.jpg", 200, 100, kRed);
  UnwritableFolder config(dir_ + "/config");
  // Without enforced permissions, as for a root user, the store would be writable and the test
  // would prove nothing.
  if (!config.works()) GTEST_SKIP() << "this file system lets files be made in a read-only folder";
  auto r = run({"/s"}, "screenshot DIR/0.png\nkey A\ndump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(pixel("0.png", 0, 0), kDesktop);
  EXPECT_TRUE(near(middle("0.png"), kRed)) << middle("0.png");
  EXPECT_FALSE(exists("never.txt"));
}

TEST_F(Settings, OkChangesOnlyTheLinesOfTheValuesItWrites) {
  mkdir("config/varneta");
  write("config/varneta/registry.reg", kHandWrittenStore);
  auto r = run({"/c"}, "dump DIR/dump.txt\ntype 203 7\nbutton 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_NE(read("dump.txt").find("id=201 text=\"/home/u/Obrázky\""), std::string::npos) << read("dump.txt");
  EXPECT_NE(read("dump.txt").find("id=203 text=\"12\""), std::string::npos) << read("dump.txt");
  // The folder and the colour are stored as they were: their lines stay as
  // typed; the interval's line changes and keeps its comment.
  std::string expected = kHandWrittenStore;
  // 0x0c is the 12 shown in the dialog. Only these digits may change; the comment and the line
  // ending belong to the part that must survive.
  const std::string interval = "\"interval\"=dword:0000000c ; twelve seconds\r\n";
  expected.replace(expected.find(interval), interval.size(), "\"interval\"=dword:00000007 ; twelve seconds\r\n");
  // Comparing the whole file also catches reordered, reformatted or added lines.
  EXPECT_EQ(read("config/varneta/registry.reg"), expected);
}

TEST_F(Settings, ASaveThatFailsEndsWithEFailAfterTheDialogCloses) {
  // A folder in the store file's place: nothing can be written over it.
  std::filesystem::create_directories(dir_ + "/config/varneta/registry.reg");
  auto r = run({"/c"}, "dump DIR/dump.txt\ntype 201 /fotky\nbutton 1\ndump DIR/never.txt");
  // The exit status of a process keeps only the low 8 bits, so 0x80004005 arrives as 5.
  EXPECT_EQ(r.exit_code, 0x80004005 & 0xFF) << r.stderr_text;
  EXPECT_TRUE(exists("dump.txt"));
  EXPECT_FALSE(exists("never.txt"));
  // Storno saves nothing, so nothing fails.
  auto storno = run({"/c"}, "button 2");
  EXPECT_EQ(storno.exit_code, 0) << storno.stderr_text;
}

TEST_F(Settings, AFolderValueThatIsNotTextIsRepairedByOk) {
  set_dword(u"interval", 9);
  set_dword(u"slozka", 5);
  // Typing a folder and pressing OK replaces the number with text, while the interval of 9 must
  // come through unchanged.
  auto r = run({"/c"}, "dump DIR/dump.txt\ntype 201 /fotky\nbutton 1");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  // The values read before the bad one are shown; OK stores text again.
  EXPECT_NE(read("dump.txt").find("id=203 text=\"9\""), std::string::npos) << read("dump.txt");
  EXPECT_EQ(value(u"slozka")->first, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(value(u"slozka")->second, sz_bytes("/fotky"));
  EXPECT_EQ(value(u"interval")->second, (std::vector<BYTE>{9, 0, 0, 0}));
}

}  // namespace
}  // namespace screensaver_test
