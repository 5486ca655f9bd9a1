// The real histogram executable on the headless backend, driven by scripts:
// its screenshots probed, its dump read.
#include <gtest/gtest.h>

#include <platform/gdiplus.h>

#include "frame/encoder_lookup.h"
#include "program_test.h"

namespace {

using program_test::Picture;

constexpr uint32_t kWhite = 0xFFFFFF;      // the class brush, COLOR_WINDOW
constexpr uint32_t kHistogramBg = 0x408080;
// The client area of a 540 x 600 window with a menu; the picture area is
// what the 200 rows of histograms leave.
constexpr int kClientW = 524, kClientH = 542, kArea = kClientH - 200;

struct Block {
  const char* name;
  int x, y;
};
constexpr Block kBrightness{"brightness", 0, kArea}, kRed{"red", 256, kArea}, kGreen{"green", 0, kArea + 100},
    kBlue{"blue", 256, kArea + 100};

class HistogramProgram : public program_test::ProgramTest {
 protected:
  HistogramProgram() : ProgramTest(HISTOGRAM_EXE, {kClientW, kClientH}) {}

  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32769\n"; }

  // Each column of the 256 x 100 block: how many of its bottom pixels carry
  // the bar colour of that level (0 when the column is bare background), or
  // -1 when the column holds anything but a bar standing on the background.
  std::vector<int> bars(const Picture& p, const Block& b) {
    std::vector<int> out(256);
    for (int i = 0; i < 256; ++i) {
      const uint32_t v = i;
      const uint32_t colour = b.x == 0 && b.y == kArea ? (v << 16 | v << 8 | v)
                              : b.x != 0 && b.y == kArea ? v << 16
                              : b.x == 0                 ? v << 8
                                                         : v;
      int length = 0;
      while (length < 100 && p.pixel(b.x + i, b.y + 99 - length) == colour) ++length;
      for (int row = 0; row < 100 - length; ++row)
        if (p.pixel(b.x + i, b.y + row) != kHistogramBg) length = -1;
      out[i] = length;
    }
    return out;
  }
  // One bar of `length` at `level`, nothing else.
  void expect_single_bar(const Picture& p, const Block& b, int level, int length = 100) {
    std::vector<int> want(256, 0);
    want[level] = length;
    EXPECT_EQ(bars(p, b), want) << b.name << " histogram, expected a bar at " << level;
  }
};

TEST_F(HistogramProgram, OneColourGivesOneFullBarInEachHistogramAndTheRulesDiffer) {
  // R 200, G 100, B 50: plain brightness 116, weighted 124.
  program_test::write_image(file("solid.png"), 300, 200, [](int, int) { return 0xC86432u; });
  const std::string script = open("solid.png") + shot("plain.png") + "command 32772\n" + shot("weighted.png") +
                             "command 32771\n" + shot("again.png") + "dump " + file("dump.txt") + "\n";
  ASSERT_EQ(run(script), 0) << stderr_text();

  Picture plain = screenshot("plain.png");
  // 300 x 200 at natural size, centred in the 524 x 342 picture area.
  EXPECT_EQ(plain.pixel(112, 71), 0xC86432u);
  EXPECT_EQ(plain.pixel(411, 270), 0xC86432u);
  for (auto [x, y] : {std::pair{111, 71}, {412, 270}, {112, 70}, {411, 271}, {520, 341}})
    EXPECT_EQ(plain.pixel(x, y), kWhite) << x << "," << y;
  expect_single_bar(plain, kBrightness, 116);
  expect_single_bar(plain, kRed, 200);
  expect_single_bar(plain, kGreen, 100);
  expect_single_bar(plain, kBlue, 50);
  // Right of the 512-pixel block the background shows.
  EXPECT_EQ(plain.pixel(513, kArea + 50), kWhite);
  EXPECT_EQ(plain.pixel(523, kClientH - 1), kWhite);

  Picture weighted = screenshot("weighted.png");
  expect_single_bar(weighted, kBrightness, 124);
  expect_single_bar(weighted, kRed, 200);
  expect_single_bar(screenshot("again.png"), kBrightness, 116);

  const std::string dump = program_test::text_of(file("dump.txt"));
  EXPECT_NE(dump.find("class=\"HistogramUkazka\" id=0 text=\"Histogram\""), std::string::npos) << dump;
  EXPECT_EQ(dump.find("messagebox"), std::string::npos) << dump;
}

TEST_F(HistogramProgram, BinsBelowAHundredthOfTheLargestShowNoBar) {
  // 1000 grey pixels: 941 of level 10, 50 of level 200 (5000 / 941 = 5 px),
  // 9 of level 100 (900 / 941 = 0 px).
  program_test::write_image(file("three.png"), 100, 10, [](int x, int y) {
    const int n = y * 100 + x;
    const uint32_t v = n < 50 ? 200 : n < 59 ? 100 : 10;
    return v << 16 | v << 8 | v;
  });
  ASSERT_EQ(run(open("three.png") + shot("shot.png")), 0) << stderr_text();
  Picture p = screenshot("shot.png");
  std::vector<int> want(256, 0);
  want[10] = 100;
  want[200] = 5;
  for (const Block& b : {kBrightness, kRed, kGreen, kBlue}) EXPECT_EQ(bars(p, b), want) << b.name;
}

TEST_F(HistogramProgram, GreyConversionLeavesTheHistogramsUntilTheyAreComputedAgain) {
  // 101 pixels wide: rows of 303 bytes, padded. Every pixel differs.
  auto colour = [](int x, int y) { return uint32_t((x * 2) << 16 | (y * 5) << 8 | (255 - x)); };
  program_test::write_image(file("odd.png"), 101, 40, colour);
  const std::string script = open("odd.png") + shot("colour.png") + "command 32774\n" + shot("grey.png") +
                             "command 32771\n" + shot("recounted.png");
  ASSERT_EQ(run(script), 0) << stderr_text();

  // 101 x 40 at ((524 - 101) / 2, (342 - 40) / 2) = (211, 151).
  Picture before = screenshot("colour.png");
  Picture grey = screenshot("grey.png");
  int wrong = 0;
  for (int y = 0; y < 40; ++y)
    for (int x = 0; x < 101; ++x) {
      ASSERT_EQ(before.pixel(211 + x, 151 + y), colour(x, y)) << x << "," << y;
      const uint32_t c = colour(x, y);
      const uint32_t v = (30 * (c >> 16) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100;
      if (grey.pixel(211 + x, 151 + y) != (v << 16 | v << 8 | v)) ++wrong;
    }
  EXPECT_EQ(wrong, 0);
  EXPECT_EQ(grey.pixel(210, 151), kWhite);
  EXPECT_EQ(grey.pixel(312, 190), kWhite);

  // Still the colour image's histograms: the blue channel 255 - x has one
  // pixel a row at each of 155..255.
  std::vector<int> blue_bars(256, 0);
  for (int i = 155; i <= 255; ++i) blue_bars[i] = 100;
  EXPECT_EQ(bars(grey, kBlue), blue_bars);
  EXPECT_EQ(bars(grey, kRed), bars(before, kRed));

  // Recounted: three identical channel histograms, and the same brightness.
  Picture recounted = screenshot("recounted.png");
  const std::vector<int> red = bars(recounted, kRed);
  EXPECT_EQ(bars(recounted, kGreen), red);
  EXPECT_EQ(bars(recounted, kBlue), red);
  EXPECT_EQ(bars(recounted, kBrightness), red);
  EXPECT_NE(red, bars(before, kRed));
}

// Counting only reads the picture: its transparent half still shows the
// window behind it after the histograms were computed.
TEST_F(HistogramProgram, CountingLeavesATransparentPictureTransparent) {
  Gdiplus::Bitmap picture(40, 30, PixelFormat32bppARGB);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) picture.SetPixel(x, y, Gdiplus::Color(x < 20 ? 0 : 255, x < 20 ? 255 : 0, 0, x < 20 ? 0 : 255));
  CLSID png;
  ASSERT_GE(frame::find_encoder_by_mime(u"image/png", &png), 0);
  ASSERT_EQ(picture.Save(program_test::wide(file("pruhledny.png")).c_str(), &png), Gdiplus::Ok);
  ASSERT_EQ(run(open("pruhledny.png") + "command 32772\n" + shot("counted.png")), 0) << stderr_text();

  // 40 x 30 at ((524 - 40) / 2, (342 - 30) / 2) = (242, 156).
  Picture p = screenshot("counted.png");
  EXPECT_EQ(p.count(242, 156, 20, 30, kWhite), 20 * 30);
  EXPECT_EQ(p.count(262, 156, 20, 30, 0x0000FF), 20 * 30);
}

TEST_F(HistogramProgram, CommandsWithoutAnImageDoNothingAndCloseShowsTheBackground) {
  program_test::write_image(file("solid.png"), 40, 30, [](int, int) { return 0x2040E0u; });
  const std::string script = "command 32771\ncommand 32772\ncommand 32773\ncommand 32774\ncommand 32770\n" +
                             shot("empty.png") + open("solid.png") + "command 32770\n" + shot("closed.png") +
                             "command 32771\n" + shot("after.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  for (const char* name : {"empty.png", "closed.png", "after.png"}) {
    Picture p = screenshot(name);
    EXPECT_EQ(p.differing(0, 0, p.width, p.height, [](int, int) { return kWhite; }), 0) << name;
  }
}

TEST_F(HistogramProgram, FailedOpenEmptiesThePathTheNextDialogProposes) {
  program_test::write_image(file("solid.png"), 40, 30, [](int, int) { return 0x2040E0u; });
  {
    FILE* f = std::fopen(file("notes.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fputs("not an image\n", f);
    std::fclose(f);
  }
  const std::string script = open("solid.png") + open("notes.txt") + "cancel\ncommand 32769\n" +
                             "command 32771\n" + shot("after.png") + "dump " + file("dump.txt") + "\n" +
                             "command 32768\n" + shot("late.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  const std::string dump = program_test::text_of(file("dump.txt"));
  const std::string events[] = {
      "event open-file (proposed '') -> " + file("solid.png"),
      "event open-file (proposed '" + file("solid.png") + "') -> " + file("notes.txt"),
      "event open-file (proposed '') -> cancel",
  };
  size_t at = 0;
  for (const std::string& e : events) {
    const size_t found = dump.find(e, at);
    EXPECT_NE(found, std::string::npos) << e << "\n" << dump;
    if (found != std::string::npos) at = found;
  }
  EXPECT_EQ(dump.find("messagebox"), std::string::npos) << dump;
  // No image is held any more: a histogram command paints nothing.
  Picture after = screenshot("after.png");
  EXPECT_EQ(after.pixel(231, 156), kWhite);
  // "&Konec" ended the program before the last step.
  EXPECT_FALSE(std::filesystem::exists(file("late.png")));
}

}  // namespace
