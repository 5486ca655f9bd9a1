// The real image properties dialog on the headless backend: the lines from
// the dump, the preview from screenshots.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utime.h>

#include <platform/shell.h>
#include <platform/utf.h>

#include "dump_text.h"
#include "program_test.h"

namespace {

using program_test::Picture;

class ImagepropsProgram : public program_test::ProgramTest {
 protected:
  ImagepropsProgram() : ProgramTest(IMAGEPROPS_EXE) {}

  std::string open(const std::string& name) { return "open-file " + file(name) + "\nbutton 201\n"; }
  std::string dump(const std::string& name) { return "dump " + file(name) + "\n"; }
  int run(const std::string& script) { return ProgramTest::run(script + "button 1\n"); }

  std::string line(const std::string& dump_name, int id) const {
    return program_test::control_text(program_test::text_of(file(dump_name)), id);
  }
  // left, top, right, bottom of control `id` in screen coordinates.
  std::array<int, 4> rect(const std::string& dump_name, int id) const {
    const std::string d = program_test::text_of(file(dump_name)), key = "id=" + std::to_string(id) + " ";
    const size_t at = d.find(" rect=", d.find(key));
    std::array<int, 4> r{};
    std::sscanf(d.c_str() + at, " rect=%d,%d,%d,%d", &r[0], &r[1], &r[2], &r[3]);
    return r;
  }
};

// The box of pure red pixels.
std::array<int, 4> red_box(const Picture& p) {
  std::array<int, 4> b{1 << 20, 1 << 20, -1, -1};
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x)
      if (p.pixel(x, y) == 0xFF0000) {
        b = {std::min(b[0], x), std::min(b[1], y), std::max(b[2], x + 1), std::max(b[3], y + 1)};
      }
  return b;
}

TEST_F(ImagepropsProgram, OpenFillsTheLinesAndAFileThatDoesNotDecodeLeavesThem) {
  program_test::write_image(file("foto.jpg"), 300, 200, [](int x, int) { return x < 150 ? 0x2040C0u : 0xC08020u; },
                            u"image/jpeg");
  // 5000 bytes: the decoder stops at the end-of-image marker.
  ASSERT_LT(std::filesystem::file_size(file("foto.jpg")), 5000u);
  std::filesystem::resize_file(file("foto.jpg"), 5000);
  // Last written on 7 March 2006 at 9:05 local time.
  std::tm when{};
  when.tm_year = 106;
  when.tm_mon = 2;
  when.tm_mday = 7;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_isdst = -1;
  const utimbuf times{std::mktime(&when), std::mktime(&when)};
  ASSERT_EQ(utime(file("foto.jpg").c_str(), &times), 0);
  std::ofstream(file("text.jpg")) << "not an image";

  ASSERT_EQ(run(dump("before.txt") + open("foto.jpg") + dump("after.txt") + open("text.jpg") + dump("text.txt")), 0)
      << stderr_text();

  EXPECT_EQ(line("before.txt", 207), "Static");
  EXPECT_EQ(line("before.txt", 202), "Rozměry: ???? x ????");
  EXPECT_EQ(line("before.txt", 203), "Barevná hloubka: ?? bit");
  EXPECT_EQ(line("before.txt", 205), "Static");
  EXPECT_NE(program_test::text_of(file("before.txt")).find("text=\"Imageprops\""), std::string::npos);

  EXPECT_EQ(line("after.txt", 207), "foto.jpg");
  EXPECT_EQ(line("after.txt", 208).rfind("Velikost: ", 0), 0u);
  EXPECT_EQ(line("after.txt", 208), "Velikost: 4,88 kB");
  EXPECT_EQ(line("after.txt", 211), "Změněn: 7.3.2006  09:5");
  // Reading the file may move its access time.
  EXPECT_EQ(line("after.txt", 210).rfind("Otevřen: ", 0), 0u);
  EXPECT_EQ(line("after.txt", 209).rfind("Vytvořen: ", 0), 0u);
  EXPECT_EQ(line("after.txt", 202), "Rozměry: 300 x 200");
  EXPECT_EQ(line("after.txt", 203), "Barevná hloubka: 24 bit");
  EXPECT_EQ(line("after.txt", 204), "Formát: JPEG");
  EXPECT_EQ(line("after.txt", 205).rfind("Rozlišení: ", 0), 0u);

  // The text file: every line as the photograph left it.
  for (int id = 202; id <= 211; ++id)
    if (id != 206) {
      EXPECT_EQ(line("text.txt", id), line("after.txt", id)) << id;
    }
}

TEST_F(ImagepropsProgram, PreviewAtTheTopLeftRepaintedWholeForEachPicture) {
  program_test::write_image(file("small.png"), 40, 30, [](int, int) { return 0xFF0000u; });
  program_test::write_image(file("tall.png"), 200, 2000, [](int, int) { return 0xFF0000u; });
  program_test::write_image(file("green.png"), 40, 30, [](int, int) { return 0x00FF00u; });
  // One process: a large picture, then a small one, must leave no remains.
  ASSERT_EQ(run("screenshot " + file("empty.png") + "\n" + open("small.png") + "screenshot " + file("small.png.png") +
                "\n" + dump("dump.txt") + open("tall.png") + "screenshot " + file("tall.png.png") + "\n" +
                open("green.png") + "screenshot " + file("green.png.png") + "\n"),
            0)
      << stderr_text();
  const std::array<int, 4> preview = rect("dump.txt", 206);
  const int height = preview[3] - preview[1], width = preview[2] - preview[0];
  ASSERT_GT(height, 100);

  Picture empty, small, tall, green;
  ASSERT_TRUE(program_test::read_png(file("empty.png"), &empty));
  ASSERT_TRUE(program_test::read_png(file("small.png.png"), &small));
  ASSERT_TRUE(program_test::read_png(file("tall.png.png"), &tall));
  ASSERT_TRUE(program_test::read_png(file("green.png.png"), &green));
  const std::array<int, 4> s = red_box(small), t = red_box(tall);
  EXPECT_EQ(s[2] - s[0], 40);
  EXPECT_EQ(s[3] - s[1], 30);
  // Both start at the preview's corner; the tall one is as high as the
  // preview and as wide as the kept aspect gives.
  EXPECT_EQ(t[0], s[0]);
  EXPECT_EQ(t[1], s[1]);
  EXPECT_EQ(t[3] - t[1], height);
  EXPECT_EQ(t[2] - t[0], 200 * height / 2000);
  EXPECT_LT(t[2] - t[0], width);

  // Where the tall picture was, the small green one is drawn at the corner
  // and the rest of the preview is as empty as before any picture.
  int remains = 0;
  for (int y = t[1]; y < t[3]; ++y)
    for (int x = t[0]; x < t[2]; ++x) {
      const bool inside = x < t[0] + 40 && y < t[1] + 30;
      remains += green.pixel(x, y) != (inside ? 0x00FF00u : empty.pixel(x, y));
    }
  EXPECT_EQ(remains, 0);
}

}  // namespace
