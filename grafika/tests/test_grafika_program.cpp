// The real gallery executable on the headless backend: each scene's
// screenshot probed where its figures must be, at the client width of a
// 500 x 600 window.
#include <gtest/gtest.h>

#include "program_test.h"

namespace {

using program_test::Picture;

constexpr int W = 484, H = 542;
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kYellow = 0xFFFF40, kLightRed = 0xFF4040;

struct Rgb {
  int r, g, b;
};
Rgb rgb(uint32_t c) { return {int(c >> 16 & 0xFF), int(c >> 8 & 0xFF), int(c & 0xFF)}; }
bool woody(uint32_t c) {
  const Rgb v = rgb(c);
  return v.r > v.b + 50 && v.g > v.b + 15;
}

// The box of pixels in [x0, x1) x [y0, y1) that are not `background`.
struct Box {
  int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
  bool empty() const { return right < 0; }
};
Box ink(const Picture& p, int x0, int y0, int x1, int y1, uint32_t background = kWhite) {
  Box b;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x)
      if (p.pixel(x, y) != background) {
        b.left = std::min(b.left, x);
        b.top = std::min(b.top, y);
        b.right = std::max(b.right, x);
        b.bottom = std::max(b.bottom, y);
      }
  return b;
}

template <typename Test>
int count(const Picture& p, int x0, int y0, int x1, int y1, Test test) {
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) n += test(rgb(p.pixel(x, y)));
  return n;
}

class GrafikaProgram : public program_test::ProgramTest {
 protected:
  GrafikaProgram() : ProgramTest(GRAFIKA_EXE, {W, H}) {}

  void run_scenes() {
    const std::string script = shot("start.png") + "command 32770\n" + shot("areas.png") + "command 32771\n" +
                               shot("text.png") + "command 32769\n" + shot("lines.png") + "command 32768\n";
    ASSERT_EQ(run(script), 0) << stderr_text();
  }
};

TEST_F(GrafikaProgram, StartsWithTheLinesAndTheMenuSwitchesScenes) {
  run_scenes();
  for (const char* name : {"start.png", "lines.png"}) {
    SCOPED_TRACE(name);
    const Picture p = screenshot(name);
    // Thin black centre on the thick yellow line from (20, 20) to (464, 20).
    EXPECT_EQ(p.pixel(W / 2, 20), kBlack);
    EXPECT_EQ(p.pixel(W / 2, 15), kYellow);
    EXPECT_EQ(p.pixel(W / 2, 27), kWhite);
    EXPECT_EQ(p.pixel(W - 22, 17), kYellow);
    EXPECT_EQ(p.pixel(18, 17), kWhite);
    // Centred border of the first rectangle; the inset one stays inside.
    EXPECT_EQ(p.pixel(16, 65), kYellow);
    EXPECT_EQ(p.pixel(24, 65), kYellow);
    EXPECT_EQ(p.pixel(16, 135), kWhite);
    EXPECT_EQ(p.pixel(24, 135), kYellow);
    EXPECT_EQ(p.pixel(W - 19, 135), kWhite);
    // The arrow line to (222, 190), the triangle line to (464, 190).
    EXPECT_EQ(p.pixel(100, 190), kLightRed);
    EXPECT_EQ(p.pixel(226, 190), kWhite);
    EXPECT_EQ(p.pixel(232, 190), kWhite);
    EXPECT_EQ(p.pixel(300, 190), kLightRed);
    EXPECT_EQ(p.pixel(W - 20 + 4, 190), kLightRed);
    // The wood ring (40, 240, 384, 100): wood on its outline, white inside.
    EXPECT_TRUE(woody(p.pixel(40, 290)));
    EXPECT_TRUE(woody(p.pixel(40 + 384, 290)));
    EXPECT_EQ(p.pixel(W / 2, 290), kWhite);
    // Miter, round and bevel corners; the angles ignore the width.
    EXPECT_EQ(p.pixel(98, 382), kLightRed);
    EXPECT_EQ(p.pixel(168, 382), kWhite);
    EXPECT_EQ(p.pixel(166, 384), kLightRed);
    EXPECT_EQ(p.pixel(246, 384), kWhite);
    EXPECT_EQ(p.pixel(240, 440), kLightRed);
  }

  const Picture areas = screenshot("areas.png");
  // The gradient from yellow at the top left to blue at the bottom right.
  const Rgb corner = rgb(areas.pixel(0, 0)), far = rgb(areas.pixel(W - 1, H - 1));
  EXPECT_GT(corner.r, 245);
  EXPECT_LT(corner.b, 10);
  EXPECT_LT(far.r, 10);
  EXPECT_GT(far.b, 245);
  // Red ellipse (10, 10, 222, 100), wood ellipse (252, 10, 222, 100).
  EXPECT_EQ(areas.pixel(121, 60), 0xD00000u);
  EXPECT_NE(areas.pixel(12, 12), 0xD00000u);
  EXPECT_TRUE(woody(areas.pixel(363, 60)));
  // The hatch circle (192, 120, 100, 100) in its two colours only.
  int red = 0, cyan = 0;
  for (int y = 150; y < 190; ++y)
    for (int x = 222; x < 262; ++x) {
      const uint32_t c = areas.pixel(x, y);
      ASSERT_TRUE(c == 0xFF0000 || c == 0x80FFFF) << x << "," << y;
      (c == 0xFF0000 ? red : cyan)++;
    }
  EXPECT_GT(red, 40);
  EXPECT_GT(cyan, red * 3);

  const Picture text = screenshot("text.png");
  // Blue heading at (10, 10), wood letters below it.
  const Box heading = ink(text, 0, 0, 300, 40);
  ASSERT_FALSE(heading.empty());
  EXPECT_GE(heading.left, 10);
  EXPECT_LT(heading.left, 20);
  EXPECT_GT(count(text, 0, 0, 300, 40, [](Rgb c) { return c.b > 200 && c.r < 80 && c.g < 80; }), 100);
  int wood = 0;
  for (int y = 40; y < 135; ++y)
    for (int x = 0; x < W - 45; ++x) wood += woody(text.pixel(x, y));
  EXPECT_GT(wood, 1000);
  // Green text inside each outlined box, centred in the right one.
  for (int left : {10, 200}) {
    SCOPED_TRACE(left);
    EXPECT_EQ(text.pixel(left, 220), kBlack);
    EXPECT_EQ(text.pixel(left + 160, 220), kBlack);
    const Box inside = ink(text, left + 1, 141, left + 160, 300);
    ASSERT_FALSE(inside.empty());
    EXPECT_GT(inside.bottom - inside.top, 40);
  }
  const Box left_box = ink(text, 11, 141, 170, 300);
  EXPECT_LT(left_box.left, 16);
  EXPECT_LT(left_box.top, 148);
  const Box centred = ink(text, 201, 141, 360, 300);
  EXPECT_NEAR((centred.left + centred.right) / 2.0, 280, 6);
  EXPECT_NEAR((centred.top + centred.bottom) / 2.0, 220, 6);
  // Vertical red text down the right edge from (444, 20).
  const Box vertical = ink(text, W - 45, 0, W, H);
  ASSERT_FALSE(vertical.empty());
  EXPECT_GE(vertical.left, W - 40);
  EXPECT_GE(vertical.top, 20);
  EXPECT_GT(vertical.bottom - vertical.top, 250);
  EXPECT_GT(count(text, W - 45, 0, W, H, [](Rgb c) { return c.r > 200 && c.g < 80 && c.b < 80; }), 200);
}

}  // namespace
