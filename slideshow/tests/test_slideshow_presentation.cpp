// The real program's presentation on the headless backend: which slides it
// shows, when, where on the screen, and how keys step and end it.
#include <gtest/gtest.h>

#include <filesystem>

#include "registry_fixture.h"
#include "slideshow_run.h"

namespace slideshow_test {
namespace {

// PNG keeps these colours exactly, so a screenshot's pixel can be compared for equality.
constexpr Pixel kRed{255, 0, 0}, kGreen{0, 160, 0}, kBlue{0, 0, 255};

// The colour in the middle of the screen of each screenshot, in order.
class Presentation : public SlideshowProgram {
 protected:
  // One colour per slide, so the middle pixel alone tells which slide is on the screen.
  void three_slides() {
    image("r.png", 100, 80, kRed);
    image("g.png", 100, 80, kGreen);
    image("b.png", 100, 80, kBlue);
  }
  const std::vector<std::string> kThree{"DIR/r.png", "DIR/g.png", "DIR/b.png"};
  // The middle of the 1024 x 768 screen. A 100 x 80 image covers x 462 to 561 and y 344 to 423,
  // well around this point.
  Pixel middle(const std::string& shot) { return pixel(shot, 512, 384); }
};

TEST_F(Presentation, AcceptsOnlyItsExtensionsAndEndsAfterTheLastSlide) {
  // Every file decodes: only the extension decides.
  image("a.jpg", 100, 80, kRed);
  image("notes.txt", 100, 80, kBlue);
  image("C.PNG", 100, 80, kGreen);
  image("d.tif", 100, 80, kBlue, ".tiff");
  // With no interval stored the default of 5 s applies: a.jpg from 0 to 5000 ms, C.PNG from 5000
  // to 10000. The shots at 4999 and 5000 pin the change to the millisecond, and the final advance
  // reaches the tick that ends the show.
  auto r = run({"DIR/a.jpg", "DIR/notes.txt", "DIR/C.PNG", "DIR/d.tif"}, R"(
screenshot DIR/0.png
advance 4999
screenshot DIR/1.png
advance 1
screenshot DIR/2.png
advance 4999
screenshot DIR/3.png
advance 1
dump DIR/never.txt
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  Pixel first = middle("0.png");
  EXPECT_NEAR(first.r, 255, 8);  // a JPEG: near enough
  EXPECT_LT(first.g + first.b, 20);
  EXPECT_EQ(middle("1.png"), middle("0.png"));
  EXPECT_EQ(middle("2.png"), kGreen);
  EXPECT_EQ(middle("3.png"), kGreen);
  // The tick after the last slide closed the show: the last step never ran.
  EXPECT_FALSE(exists("never.txt"));
  // The runner reports the script steps left over when the program ends, which confirms that the
  // dump was cut off and did not merely fail.
  EXPECT_NE(r.stderr_text.find("did not run"), std::string::npos);
}

TEST_F(Presentation, CoversTheScreenWithoutTitleAndHidesTheCursor) {
  three_slides();
  // The dump after Escape is a tripwire used throughout these tests: its file appears if the
  // program is still running at that step.
  auto r = run(kThree, "dump DIR/dump.txt\nkey ESCAPE\ndump DIR/never.txt");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::string dump = read("dump.txt");
  EXPECT_NE(dump.find("class=\"Slideshow\" id=0 text=\"\" rect=0,0,1024,768 client=1024x768 visible=1"),
            std::string::npos)
      << dump;
  EXPECT_NE(dump.find("cursor visible=0"), std::string::npos) << dump;
  EXPECT_FALSE(exists("never.txt"));
}

TEST_F(Presentation, RepeatCyclesUntilEscape) {
  image("r.png", 100, 80, kRed);
  image("g.png", 100, 80, kGreen);
  // Stored before the run, because the program reads its settings as it starts.
  set_dword(u"cyklickyOpakovat", 1);
  auto r = run({"DIR/r.png", "DIR/g.png"}, R"(
screenshot DIR/0.png
advance 5000
screenshot DIR/1.png
advance 5000
screenshot DIR/2.png
advance 5000
screenshot DIR/3.png
advance 5000
screenshot DIR/4.png
key ESCAPE
dump DIR/never.txt
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  std::vector<Pixel> seen;
  for (int i = 0; i < 5; ++i) seen.push_back(middle(std::to_string(i) + ".png"));
  // Two slides over four ticks give the indices 0, 1, 0, 1, 0, so the list wraps twice.
  EXPECT_EQ(seen, (std::vector<Pixel>{kRed, kGreen, kRed, kGreen, kRed}));
  EXPECT_FALSE(exists("never.txt"));
}

TEST_F(Presentation, LeftStepsBackOnlyAfterTheFirstSlideWithAFreshInterval) {
  three_slides();
  set_dword(u"interval", 3);
  // With 3 s per slide the ticks fall at 3000 ms (green) and 6000 (blue). Left at 7000 goes back
  // to green and restarts the interval, so the next tick comes at 10000; on the old timer it would
  // come at 9000 and still.png, taken at 9999, would be blue. Up steps back like Left: twice from
  // index 2 gives 0.
  auto r = run(kThree, R"(
advance 1000
key LEFT
screenshot DIR/first.png
advance 2000
screenshot DIR/second.png
advance 3000
screenshot DIR/third.png
advance 1000
key LEFT
screenshot DIR/back.png
advance 2999
screenshot DIR/still.png
advance 1
screenshot DIR/on.png
key UP
key UP
screenshot DIR/up.png
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(middle("first.png"), kRed);
  // Left at the first slide neither stepped nor restarted the timer.
  EXPECT_EQ(middle("second.png"), kGreen);
  EXPECT_EQ(middle("third.png"), kBlue);
  EXPECT_EQ(middle("back.png"), kGreen);
  EXPECT_EQ(middle("still.png"), kGreen);
  EXPECT_EQ(middle("on.png"), kBlue);
  EXPECT_EQ(middle("up.png"), kRed);
}

TEST_F(Presentation, PauseHoldsTheSlideAndRightResumes) {
  three_slides();
  // The first Pause outlasts twelve intervals without a tick. Right then steps to green and starts
  // the timer again, which brings blue 5000 ms later. The second part pauses 1000 ms into blue:
  // had the timer resumed with the remaining 4000 ms, the show would have ended before resumed.png
  // was taken.
  auto r = run(kThree, R"(
key PAUSE
advance 60000
screenshot DIR/paused.png
key RIGHT
screenshot DIR/stepped.png
advance 5000
screenshot DIR/running.png
advance 1000
key PAUSE
advance 10000
key PAUSE
advance 4999
screenshot DIR/resumed.png
advance 1
dump DIR/never.txt
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(middle("paused.png"), kRed);
  EXPECT_EQ(middle("stepped.png"), kGreen);
  EXPECT_EQ(middle("running.png"), kBlue);
  // Resumed: the next tick is a full interval after the second Pause, and
  // after the last slide it ends the show.
  EXPECT_EQ(middle("resumed.png"), kBlue);
  EXPECT_FALSE(exists("never.txt"));
}

TEST_F(Presentation, AKeyHeldDownStepsOnceOnRelease) {
  three_slides();
  // Repeated keydowns stand for the keyboard's auto-repeat; acting on them would run through the
  // slides while the key is held. The shot 4999 ms after the release shows that no further step
  // was pending.
  auto r = run(kThree, R"(
keydown RIGHT
keydown RIGHT
keydown RIGHT
keydown RIGHT
screenshot DIR/held.png
keyup RIGHT
screenshot DIR/released.png
advance 4999
screenshot DIR/later.png
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  EXPECT_EQ(middle("held.png"), kRed);
  EXPECT_EQ(middle("released.png"), kGreen);
  EXPECT_EQ(middle("later.png"), kGreen);
}

TEST_F(Presentation, FitsEachImageCentredOnTheBackground) {
  // The sizes cover each way of fitting: smaller than the screen, larger with the same
  // proportions, and limited by height alone. Images are shrunk to fit but not enlarged, as the 10
  // x 10 one shows.
  image("natural.png", 800, 600, kRed);
  image("double.png", 2048, 1536, kGreen);
  image("tall.png", 1024, 1536, kBlue);
  write("broken.jpg", "not a picture at all");
  image("after.png", 10, 10, kRed);
  // A colour reference holds red in its lowest byte: 0x10, 0x20, 0x30 are 16, 32, 48.
  set_dword(u"barvaPozadi", 0x00302010);  // RGB(16, 32, 48)
  const Pixel bg{16, 32, 48};
  // gone.png is named here but not created. Each of the six slides is shot before its interval
  // runs out.
  auto r = run({"DIR/natural.png", "DIR/double.png", "DIR/tall.png", "DIR/gone.png", "DIR/broken.jpg",
                       "DIR/after.png"},
               R"(
screenshot DIR/natural.png.shot
advance 5000
screenshot DIR/double.png.shot
advance 5000
screenshot DIR/tall.png.shot
advance 5000
screenshot DIR/gone.png.shot
advance 5000
screenshot DIR/broken.jpg.shot
advance 5000
screenshot DIR/after.png.shot
)");
  EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
  // Probes come in pairs on both sides of an edge, so an offset of one pixel fails. For
  // natural.png the left edge is (1024 - 800) / 2 = 112 and the last column 112 + 799 = 911. For
  // tall.png the scale is 768 / 1536 = 0.5, giving columns 256 to 767. after.png starts at (507,
  // 379), one pixel inside the last probe.
  struct Probe {
    const char* shot;
    int x, y;
    Pixel expected;
  } probes[] = {
      // 800 x 600 at natural size at (112, 84).
      {"natural.png.shot", 112, 84, kRed},   {"natural.png.shot", 911, 683, kRed},
      {"natural.png.shot", 111, 84, bg},     {"natural.png.shot", 112, 83, bg},
      {"natural.png.shot", 912, 683, bg},    {"natural.png.shot", 911, 684, bg},
      // Twice the screen: fills it exactly.
      {"double.png.shot", 0, 0, kGreen},     {"double.png.shot", 1023, 767, kGreen},
      {"double.png.shot", 0, 767, kGreen},   {"double.png.shot", 1023, 0, kGreen},
      // 1024 x 1536: 512 x 768 at (256, 0).
      {"tall.png.shot", 256, 0, kBlue},      {"tall.png.shot", 767, 767, kBlue},
      {"tall.png.shot", 255, 400, bg},       {"tall.png.shot", 768, 400, bg},
      // A missing and an undecodable file: the bare background.
      {"gone.png.shot", 512, 384, bg},       {"gone.png.shot", 0, 0, bg},
      {"broken.jpg.shot", 512, 384, bg},     {"broken.jpg.shot", 1023, 767, bg},
      // And the show goes on.
      {"after.png.shot", 512, 384, kRed},    {"after.png.shot", 506, 378, bg},
  };
  for (const Probe& p : probes) EXPECT_EQ(pixel(p.shot, p.x, p.y), p.expected) << p.shot << " at " << p.x << "," << p.y;
}

TEST_F(Presentation, ArgumentsWithoutImagesEndAtTheFirstTick) {
  write("notes.txt", "text");
  // Repeating must not keep an empty show alive: there is no first slide to return to.
  for (const char* repeat : {"0", "1"}) {
    set_dword(u"cyklickyOpakovat", repeat[0] - '0');
    // The word is no slide, yet its presence selects the presentation; without words the settings
    // dialog would open. The script has no advance step, so the show must end before the first
    // step runs.
    auto r = run({"DIR/notes.txt"}, "dump DIR/never.txt");
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_FALSE(exists("never.txt")) << "repeat " << repeat;
  }
}

TEST_F(Presentation, ACorruptRegistryFileGivesTheDefaults) {
  image("r.png", 10, 10, kRed);
  std::filesystem::create_directories(dir_ + "/config/varneta");
  for (const char* bytes : {"\xff\xfe\x00garbage[[[\n\"interval\"=dword:zz\n", "[HKEY_CURRENT_USER\\Software]\n\"a\"=hex:4",
                            ""}) {
    write("config/varneta/registry.reg", bytes);
    auto r = run({"DIR/r.png"}, "screenshot DIR/shot.png\nadvance 4999\ndump DIR/running.txt\nadvance 1");
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    // The corner lies outside the 10 x 10 image and so shows the default background.
    EXPECT_EQ(pixel("shot.png", 0, 0), kDesktop);
    EXPECT_EQ(pixel("shot.png", 512, 384), kRed);
    EXPECT_TRUE(exists("running.txt"));  // the default interval of 5 s
    // Otherwise the file of this round would satisfy the check of the next one.
    std::filesystem::remove(path("running.txt"));
  }
}

TEST_F(Presentation, AStoreThatCannotBeWrittenShowsTheSlidesWithTheDefaults) {
  image("r.png", 10, 10, kRed);
  // Shared by both ways of blocking the store below; each has to look just like a first start with
  // default settings.
  auto show = [&] {
    auto r = run({"DIR/r.png"}, "screenshot DIR/shot.png\nadvance 4999\ndump DIR/running.txt\nadvance 1");
    EXPECT_EQ(r.exit_code, 0) << r.stderr_text;
    EXPECT_EQ(pixel("shot.png", 0, 0), kDesktop);
    EXPECT_EQ(pixel("shot.png", 512, 384), kRed);
    EXPECT_TRUE(exists("running.txt"));  // the default interval of 5 s
    std::filesystem::remove(path("running.txt"));
  };
  {
    // The key is not there yet and cannot be made.
    UnwritableFolder config(dir_ + "/config");
    if (!config.works()) GTEST_SKIP() << "this file system lets files be made in a read-only folder";
    // Runs while the guard is alive. Its block ends before the next case, which has to write into
    // the same folder.
    show();
  }
  // A file where the store's folder should be.
  write("config/varneta", "not a folder");
  show();
}

}  // namespace
}  // namespace slideshow_test

