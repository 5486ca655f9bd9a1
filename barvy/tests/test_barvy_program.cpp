// The real colours program on the headless backend, driven by scripts: the
// samples and their marked colours probed on screenshots over the texture.
#include <gtest/gtest.h>

#include <platform/gdiplus.h>

#include "program_test.h"

namespace {

using program_test::Picture;

constexpr uint32_t kStripes[8] = {0x0000FF, 0xFF0000, 0x00FF00, 0xFFFF00, 0x00FFFF, 0xFF00FF, 0xFFFFFF, 0x000000};
enum { kBlue, kRed, kGreen, kYellow, kCyan, kMagenta, kWhite, kBlack };

bool near(uint32_t a, uint32_t b) { return program_test::channel_difference(a, b) <= 1; }

uint32_t blend100(uint32_t over, uint32_t under) {
  uint32_t out = 0;
  for (int s = 0; s < 24; s += 8) {
    const int o = (over >> s) & 0xFF, u = (under >> s) & 0xFF;
    out |= uint32_t((o * 100 + u * 155 + 127) / 255) << s;
  }
  return out;
}

class BarvyProgram : public program_test::ProgramTest {
 protected:
  // 600 x 400 outside, fixed frame and menu bar.
  BarvyProgram() : ProgramTest(BARVY_EXE, {594, 352}) {}

  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    ASSERT_TRUE(program_test::read_png(std::string(PLATFORM_TEST_SOURCE_DIR) + "/barvy/res/wood.png", &wood_));
    ASSERT_EQ(wood_.width, 128);
  }
  uint32_t wood(int x, int y) const { return wood_.pixel(x % 128, y % 128); }
  // Pixels of the window off the stripes with the `marked` ones (a bit per
  // stripe) over the wood, and the columns right of them opaque black when
  // `edge` is 1, marked black at 2, bare wood at 0.
  int stripes_wrong(const Picture& p, unsigned marked, int edge) {
    const int s = p.width / 8;
    int n = 0;
    for (int y = 0; y < p.height; ++y)
      for (int x = 0; x < p.width; ++x) {
        uint32_t want;
        if (x >= 8 * s)
          want = edge == 0 ? wood(x, y) : edge == 1 ? 0 : blend100(0, wood(x, y));
        else
          want = marked >> (x / s) & 1 ? blend100(kStripes[x / s], wood(x, y)) : kStripes[x / s];
        n += !near(p.pixel(x, y), want);
      }
    return n;
  }

  Picture wood_;
};

TEST_F(BarvyProgram, DialogColoursReplaceOrAddToTheMarks) {
  const std::string script = "command 32769\n" + shot("stripes.png") + "color 0xFF0000\ncommand 32771\n" +
                             shot("blue.png") + "color 0x0000FF\ncommand 32772\n" + shot("blue_red.png") +
                             "color 0x000000\ncommand 32771\n" + shot("black.png") + "cancel\ncommand 32771\n" +
                             shot("cancelled.png") + "command 32769\n" + shot("fresh.png") + "dump " +
                             file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << stderr_text();
  EXPECT_EQ(stripes_wrong(screenshot("stripes.png"), 0, 0), 0);
  EXPECT_EQ(stripes_wrong(screenshot("blue.png"), 1u << kBlue, 1), 0);
  EXPECT_EQ(stripes_wrong(screenshot("blue_red.png"), 1u << kBlue | 1u << kRed, 1), 0);
  EXPECT_EQ(stripes_wrong(screenshot("black.png"), 1u << kBlack, 2), 0);
  EXPECT_EQ(stripes_wrong(screenshot("cancelled.png"), 1u << kBlack, 2), 0);
  EXPECT_EQ(stripes_wrong(screenshot("fresh.png"), 0, 0), 0);
  // No colour is proposed.
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_NE(d.find("event color (proposed 0x000000) -> 0xFF0000"), std::string::npos) << d;
  EXPECT_NE(d.find("class=\"BarvyDemo\" id=0 text=\"Barvy\""), std::string::npos) << d;
}

TEST_F(BarvyProgram, ClicksPickTheShownColourAndCtrlAddsIt) {
  // Stripes 74 wide: green at 148..221, red at 74..147.
  const std::string script = "command 32769\nclick 180 100\n" + shot("green.png") +
                             "keydown CONTROL\nclick 100 300\nkeyup CONTROL\n" + shot("green_red.png") +
                             "click 180 10\n" + shot("clicked_marked.png") + "click 593 5\n" + shot("edge.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  EXPECT_EQ(stripes_wrong(screenshot("green.png"), 1u << kGreen, 1), 0);
  EXPECT_EQ(stripes_wrong(screenshot("green_red.png"), 1u << kGreen | 1u << kRed, 1), 0);
  // A marked pixel shows a blend no pixel of the sample has: all opaque.
  EXPECT_EQ(stripes_wrong(screenshot("clicked_marked.png"), 0, 1), 0);
  // The opaque black edge column picks black.
  EXPECT_EQ(stripes_wrong(screenshot("edge.png"), 1u << kBlack, 2), 0);
}

TEST_F(BarvyProgram, TheGradientRisesAndAClickMarksWholeColumnsOfItsGrey) {
  const std::string script = "command 32770\n" + shot("gradient.png") + "click 300 200\n" + shot("marked.png") +
                             "command 32770\n" + shot("fresh.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  Picture g = screenshot("gradient.png");
  int wrong = 0, falls = 0;
  for (int x = 0; x < g.width; ++x) {
    const uint32_t top = g.pixel(x, 0);
    wrong += (top >> 16) != (top & 0xFF) || ((top >> 8) & 0xFF) != (top & 0xFF);  // grey
    for (int y = 1; y < g.height; ++y) wrong += g.pixel(x, y) != top;
    falls += x > 0 && (top & 0xFF) < (g.pixel(x - 1, 0) & 0xFF);
  }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(falls, 0);
  EXPECT_LE(g.pixel(0, 0) & 0xFF, 1u);
  EXPECT_GE(g.pixel(g.width - 1, 0) & 0xFF, 250u);

  // Exactly the columns of the clicked grey show the wood through them.
  Picture m = screenshot("marked.png");
  const uint32_t clicked = g.pixel(300, 200);
  int columns = 0;
  wrong = 0;
  for (int x = 0; x < m.width; ++x) {
    const bool hit = g.pixel(x, 0) == clicked;
    columns += hit;
    for (int y = 0; y < m.height; ++y)
      wrong += !near(m.pixel(x, y), hit ? blend100(g.pixel(x, y), wood(x, y)) : g.pixel(x, y));
  }
  EXPECT_GE(columns, 1);
  EXPECT_LE(columns, 3);
  EXPECT_EQ(wrong, 0);
  Picture f = screenshot("fresh.png");
  EXPECT_EQ(f.rgb, g.rgb);
}

TEST_F(BarvyProgram, BeforeASampleTheDialogOpensAndTheWindowShowsTheWood) {
  const std::string script = "color 0x00FF00\ncommand 32771\ncolor 0x0000FF\ncommand 32772\nclick 50 50\n" +
                             shot("wood.png") + "dump " + file("dump.txt") + "\ncommand 32768\n" + shot("late.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  Picture p = screenshot("wood.png");
  EXPECT_EQ(p.differing(0, 0, p.width, p.height, [this](int x, int y) { return wood(x, y); }), 0);
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_NE(d.find("event color (proposed 0x000000) -> 0x00FF00\nevent color (proposed 0x000000) -> 0x0000FF"),
            std::string::npos)
      << d;
  // "&Konec" ended the program before the last step.
  EXPECT_FALSE(std::filesystem::exists(file("late.png")));
}

}  // namespace
