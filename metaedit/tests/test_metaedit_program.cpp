// The editor as a real executable on the headless backend: files made and
// checked with exiftool, the dialog driven by scripts.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <platform/gdiplus.h>

#include "dump_text.h"
#include "metaedit_support.h"
#include "program_test.h"

using namespace metaedit_test;

namespace {

class MetaeditProgram : public program_test::ProgramTest {
 protected:
  MetaeditProgram() : ProgramTest(METAEDIT_EXE) {}
  std::string dump() const { return program_test::text_of(dir_.path("dump.txt")); }
  std::string field(int id) const { return program_test::control_text(dump(), id); }
};

TEST_F(MetaeditProgram, OpenFillsTheFieldsAndSavingOneKeepsTheOthers) {
  const std::string file = dir_.path("foto.jpeg");
  write_tagged_jpeg(file, "Hrad Kokořín", "Jan Novák", "(c) Varneta");
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ndump " + dir_.path("dump.txt") +
                "\ntype 207 Petra Malá\nbutton 203\n"),
            0);
  EXPECT_EQ(field(204), "Hrad Kokořín");
  EXPECT_EQ(field(207), "Jan Novák");
  EXPECT_EQ(field(208), "(c) Varneta");
  EXPECT_NE(dump().find("text=\"Metaedit\""), std::string::npos) << dump();
  EXPECT_EQ(tag_of(file, "Artist"), "Petra Malá");
  EXPECT_EQ(tag_of(file, "ImageDescription"), "Hrad Kokořín");
  EXPECT_EQ(tag_of(file, "Copyright"), "(c) Varneta");
  // Only the file itself is left in the folder.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir_.path("")))
    if (e.path().extension() != ".txt") names.push_back(e.path().filename().string());
  EXPECT_EQ(names, std::vector<std::string>{"foto.jpeg"});
}

TEST_F(MetaeditProgram, EmptiedFieldKeepsTheTagAndForeignCharactersBecomeTheDefault) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Titul", "Autor", "");
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 207\ntype 204 Žluťoučký 日本\ntype 208 Já\n"
                "button 203\nbutton 205\nopen-file " + file + "\nbutton 201\ndump " + dir_.path("dump.txt") + "\n"),
            0);
  // The second open proposes the same file and reads the saved tags.
  EXPECT_EQ(field(204), "Žluťoučký ??");
  EXPECT_EQ(field(207), "Autor");
  EXPECT_EQ(field(208), "Já");
  EXPECT_EQ(tag_of(file, "Artist"), "Autor");
  EXPECT_EQ(tag_of(file, "Copyright"), "Já");
}

TEST_F(MetaeditProgram, EnterEndsWithoutSavingAndCloseEmptiesTheFields) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Titul", "Autor", "Práva");
  const std::string before = program_test::text_of(file);
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\nbutton 205\ndump " + dir_.path("dump.txt") +
                "\nbutton 201\ntype 204 Jiný\nkey RETURN\n"),
            0);
  EXPECT_EQ(field(204), "");
  EXPECT_EQ(field(207), "");
  EXPECT_EQ(field(208), "");
  EXPECT_EQ(program_test::text_of(file), before);
}

TEST_F(MetaeditProgram, AFailedWriteLeavesTheFileAndItsTagsAsTheyWere) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Titul", "Autor", "");
  const std::string before = program_test::text_of(file);
  std::filesystem::create_directory(file + "_temp_.jpg");  // the temporary file cannot be written
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 204 Nový\nbutton 203\nopen-file " + file + "\nbutton 201\ndump " +
                dir_.path("dump.txt") + "\n"),
            0);
  EXPECT_EQ(program_test::text_of(file), before);
  EXPECT_EQ(field(204), "Titul");  // reopened from the untouched file
}

TEST_F(MetaeditProgram, AFileThatDoesNotDecodeLeavesNoImageAndSaveDoesNothing) {
  const std::string file = dir_.path("rozbity.jpg");
  std::ofstream(file) << "not a picture";
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 204 X\nbutton 203\ndump " + dir_.path("dump.txt") + "\n"),
            0);
  EXPECT_EQ(program_test::text_of(file), "not a picture");
  EXPECT_FALSE(std::filesystem::exists(file + "_temp_.jpg"));
}

// The preview: a small picture at natural size in the top-left corner, a
// wide one across the preview's width at its top.
TEST_F(MetaeditProgram, PreviewAtTheTopLeftScaledDownToFit) {
  const std::string small = dir_.path("maly.png"), wide = dir_.path("siroky.png");
  program_test::write_image(small, 20, 10, [](int, int) { return 0xFF0000u; });
  program_test::write_image(wide, 1000, 100, [](int, int) { return 0x0000FFu; });
  EXPECT_EQ(run("open-file " + small + "\nbutton 201\nscreenshot " + dir_.path("small.png") + "\nopen-file " + wide +
                "\nbutton 201\nscreenshot " + dir_.path("wide.png") + "\ndump " + dir_.path("dump.txt") + "\n"),
            0);
  // The preview's rectangle from the dump, in the dialog's client coordinates.
  const std::string d = dump();
  const size_t at = d.find("id=202 ");
  ASSERT_NE(at, std::string::npos) << d;
  int left = 0, top = 0, right = 0, bottom = 0;
  ASSERT_EQ(sscanf(d.c_str() + d.find("rect=", at), "rect=%d,%d,%d,%d", &left, &top, &right, &bottom), 4);
  // Screen coordinates in the dump; the screenshot is the dialog's client area.
  int dl = 0, dt = 0, dr = 0, db = 0, cw = 0, ch = 0;
  ASSERT_EQ(sscanf(d.c_str() + d.find("rect="), "rect=%d,%d,%d,%d client=%dx%d", &dl, &dt, &dr, &db, &cw, &ch), 6);
  const int border = (dr - dl - cw) / 2;
  const int ox = dl + border, oy = db - border - ch;
  left -= ox, right -= ox, top -= oy, bottom -= oy;
  program_test::Picture shot;
  ASSERT_TRUE(program_test::read_png(dir_.path("small.png"), &shot));
  EXPECT_EQ(shot.pixel(left, top), 0xFF0000u);
  EXPECT_EQ(shot.pixel(left + 19, top + 9), 0xFF0000u);
  EXPECT_NE(shot.pixel(left + 21, top + 5), 0xFF0000u);
  EXPECT_NE(shot.pixel(left + 5, top + 11), 0xFF0000u);
  ASSERT_TRUE(program_test::read_png(dir_.path("wide.png"), &shot));
  const int width = right - left, height = width * 100 / 1000;
  EXPECT_EQ(shot.pixel(left + 1, top + 1), 0x0000FFu);
  EXPECT_EQ(shot.pixel(right - 2, top + height - 2), 0x0000FFu);
  EXPECT_NE(shot.pixel(left + width / 2, top + height + 2), 0x0000FFu);
}

}  // namespace
