// The real viewer executable on the headless backend, driven by scripts:
// its screenshots decoded and probed, its dump read.
#include <gtest/gtest.h>

#include <fstream>

#include "program_test.h"

namespace {

using program_test::Picture;

constexpr uint32_t kRed = 0xE02010;
constexpr uint32_t kGreen = 0x20A040;
constexpr uint32_t kBlue = 0x1030C0;

// Gives each test a fresh folder with three solid images: one of odd width and height, a smaller
// one, and one larger than the client area both ways.
class ViewerProgram : public program_test::ProgramTest {
 protected:
  // No client size is passed, so screenshot() accepts any; the first test checks 784 x 542 itself.
  ViewerProgram() : ProgramTest(VIEWER_EXE) {}

  void SetUp() override {
    // The base opens the GDI+ session, so it runs before the images are written. A fatal failure
    // inside it would otherwise return only from the base's SetUp.
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    program_test::write_solid_image(file("small.png"), 401, 301, kRed);
    program_test::write_solid_image(file("medium.png"), 200, 100, kGreen);
    program_test::write_solid_image(file("tall.png"), 2000, 3000, kBlue);
  }

  // Runs the viewer with `args` and the script; returns its exit code.
  int run(const std::string& script, const std::vector<std::string>& args = {}) {
    // Hides the base's run() so that a test can also pass command-line arguments.
    return program_test::run_headless(VIEWER_EXE, args, dir_.folder().string(), script).exit_code;
  }
  std::string text_of(const std::string& name) { return program_test::text_of(file(name)); }
  // Folds a window position into the 128 x 128 tile: (592, 300) reads the tile at (80, 44).
  uint32_t wood(int x, int y) { return wood_.pixel(x % 128, y % 128); }

  Picture wood_ = program_test::embedded_png("wood.png");
};

TEST_F(ViewerProgram, ShowsTheImageNamedOnTheCommandLineCentredOnTheTexture) {
  ASSERT_EQ(run("screenshot " + file("shot.png") + "\n", {file("small.png")}), 0) << text_of("stderr.txt");
  Picture shot = screenshot("shot.png");
  ASSERT_EQ(shot.width, 784);
  ASSERT_EQ(shot.height, 542);
  // 401 x 301 at (191, 120): the odd pixel of each margin goes right and bottom.
  EXPECT_EQ(shot.pixel(191, 120), kRed);
  // The image's last pixel: 191 + 401 - 1 = 591 and 120 + 301 - 1 = 420. The four probes after it
  // lie one pixel outside each edge.
  EXPECT_EQ(shot.pixel(591, 420), kRed);
  EXPECT_EQ(shot.pixel(190, 300), wood(190, 300));
  EXPECT_EQ(shot.pixel(592, 300), wood(592, 300));
  EXPECT_EQ(shot.pixel(400, 119), wood(400, 119));
  EXPECT_EQ(shot.pixel(400, 421), wood(400, 421));
  // Everywhere outside the image the texture lies tiled from (0, 0).
  int mismatches = 0;
  // Steps of 7 and 5 share no factor with 128, so the samples move across the tile instead of
  // returning to the same few texels.
  for (int y = 0; y < shot.height; y += 7)
    for (int x = 0; x < shot.width; x += 5) {
      bool in_image = x >= 191 && x <= 591 && y >= 120 && y <= 420;
      // Counting gives one failure at the end instead of one for every wrong pixel.
      if (!in_image && shot.pixel(x, y) != wood(x, y)) ++mismatches;
    }
  EXPECT_EQ(mismatches, 0);
}

TEST_F(ViewerProgram, ADropOfThreeFilesShowsTheFirstAndALargerImageShrinks) {
  std::string script = "drop " + file("medium.png") + " " + file("small.png") + " " + file("tall.png") + "\n" +
                       "screenshot " + file("first.png") + "\n" +
                       "drop " + file("tall.png") + "\n" +
                       "screenshot " + file("tall_shot.png") + "\n";
  ASSERT_EQ(run(script), 0) << text_of("stderr.txt");
  Picture first = screenshot("first.png");
  // 200 x 100 at (292, 221).
  EXPECT_EQ(first.pixel(292, 221), kGreen);
  // The opposite corner: 292 + 200 - 1 = 491 and 221 + 100 - 1 = 320.
  EXPECT_EQ(first.pixel(491, 320), kGreen);
  EXPECT_EQ(first.pixel(291, 221), wood(291, 221));
  EXPECT_EQ(first.pixel(492, 320), wood(492, 320));
  EXPECT_EQ(first.pixel(292, 321), wood(292, 321));

  // 2000 x 3000 in 784 x 542: the height limits, 361 x 542 at (211, 0).
  Picture tall = screenshot("tall_shot.png");
  // 2000 * 542 / 3000 is 361 after rounding down, and (784 - 361) / 2 is 211, so the image covers
  // columns 211 to 571 and these two lie just outside.
  EXPECT_EQ(tall.pixel(210, 271), wood(210, 271));
  EXPECT_EQ(tall.pixel(572, 271), wood(572, 271));
  EXPECT_EQ(tall.pixel(220, 0), kBlue);
  EXPECT_EQ(tall.pixel(560, 541), kBlue);
  // Scaling may blend the outermost columns slightly, so they get a tolerance of 8 per channel,
  // while the probes further in must match exactly.
  EXPECT_LE(program_test::channel_difference(tall.pixel(211, 271), kBlue), 8);
  EXPECT_LE(program_test::channel_difference(tall.pixel(571, 271), kBlue), 8);
}

TEST_F(ViewerProgram, OpenCloseReopenAndAFailedOpenEachProposeTheLastPath) {
  std::ofstream(file("notes.txt")) << "not an image\n";
  // Each open-file or cancel line sets the answer for the dialog that the following command 32769
  // (ID_OTEVRIT) opens; 32770 is ID_ZAVRIT. The cancelled dialog is there to show which path is
  // proposed after notes.txt failed to load.
  const std::string script = "open-file " + file("small.png") + "\ncommand 32769\n" +
                             "screenshot " + file("opened.png") + "\n" +
                             "command 32770\n" +
                             "screenshot " + file("closed.png") + "\n" +
                             "open-file " + file("medium.png") + "\ncommand 32769\n" +
                             "screenshot " + file("reopened.png") + "\n" +
                             "open-file " + file("notes.txt") + "\ncommand 32769\n" +
                             "cancel\ncommand 32769\n" +
                             "dump " + file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << text_of("stderr.txt");
  // (392, 271) is the middle of the client area, inside any centred image.
  EXPECT_EQ(screenshot("opened.png").pixel(392, 271), kRed);
  Picture closed = screenshot("closed.png");
  EXPECT_EQ(closed.pixel(392, 271), wood(392, 271));
  EXPECT_EQ(closed.pixel(191, 120), wood(191, 120));
  // This position lies within the red image's area too, so green shows that the new image replaced
  // it.
  EXPECT_EQ(screenshot("reopened.png").pixel(292, 221), kGreen);

  // Each dialog proposed the path the one before it was given, the text file
  // included though it did not load; nothing was ever reported.
  const std::string dump = text_of("dump.txt");
  const std::string events[] = {
      "event open-file (proposed '') -> " + file("small.png"),
      "event open-file (proposed '" + file("small.png") + "') -> " + file("medium.png"),
      "event open-file (proposed '" + file("medium.png") + "') -> " + file("notes.txt"),
      "event open-file (proposed '" + file("notes.txt") + "') -> cancel",
  };
  // Each search starts at the previous match, so the events must appear in this order. Their texts
  // differ, so starting on the match itself cannot find the same event twice.
  size_t at = 0;
  for (const std::string& e : events) {
    size_t found = dump.find(e, at);
    EXPECT_NE(found, std::string::npos) << e << "\n" << dump;
    if (found != std::string::npos) at = found;
  }
  // The failed load of notes.txt must stay silent.
  EXPECT_EQ(dump.find("messagebox"), std::string::npos) << dump;
}

TEST_F(ViewerProgram, KonecEndsTheProgramWithExitCodeZero) {
  // The last step is a marker: late.png can exist only if the script went on after command 32768
  // (ID_KONEC).
  std::string script = "drop " + file("small.png") + "\ncommand 32768\nscreenshot " + file("late.png") + "\n";
  EXPECT_EQ(run(script), 0);
  // The window is gone before the step after "&Konec" could run.
  EXPECT_FALSE(std::ifstream(file("late.png")).good());
}

}  // namespace
