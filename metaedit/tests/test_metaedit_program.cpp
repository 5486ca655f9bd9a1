// The editor as a real executable on the headless backend: files made and
// checked with exiftool, the dialog driven by scripts.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <platform/gdiplus.h>

#include "camera_files.h"
#include "dump_text.h"
#include "metaedit_support.h"
#include "program_test.h"
#include "unwritable.h"

using namespace metaedit_test;

namespace {

class MetaeditProgram : public program_test::ProgramTest {
 protected:
  MetaeditProgram() : ProgramTest(METAEDIT_EXE) {}
  std::string dump() const { return program_test::text_of(dir_.path("dump.txt")); }
  std::string field(int id) const { return program_test::control_text(dump(), id); }
  // The preview's rectangle in the dialog's client area (where screenshots
  // start), from the dump's screen coordinates.
  RECT preview() const {
    const std::string d = dump();
    RECT r{};
    const size_t at = d.find("id=202 ");
    EXPECT_NE(at, std::string::npos) << d;
    if (at == std::string::npos) return r;
    int left = 0, top = 0, right = 0, bottom = 0;
    EXPECT_EQ(sscanf(d.c_str() + d.find("rect=", at), "rect=%d,%d,%d,%d", &left, &top, &right, &bottom), 4);
    int dl = 0, dt = 0, dr = 0, db = 0, cw = 0, ch = 0;
    EXPECT_EQ(sscanf(d.c_str() + d.find("rect="), "rect=%d,%d,%d,%d client=%dx%d", &dl, &dt, &dr, &db, &cw, &ch), 6);
    const int border = (dr - dl - cw) / 2;
    const int ox = dl + border, oy = db - border - ch;
    return RECT{left - ox, top - oy, right - ox, bottom - oy};
  }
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

TEST_F(MetaeditProgram, UTF8TagsShowAsTheyAreAndStayWhenTheirFieldIsNotChanged) {
  // As phones and Linux tools write them.
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "", "", "");
  exiftool("-q -overwrite_original -charset exif=utf8 '-EXIF:Artist=Пётр Žluťoučký' "
           "'-EXIF:ImageDescription=Kokořín' '" + file + "'");
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ndump " + dir_.path("dump.txt") +
                "\ntype 208 Jiná\nbutton 203\n"),
            0);
  EXPECT_EQ(field(207), "Пётр Žluťoučký");
  EXPECT_EQ(field(204), "Kokořín");
  // Untouched, the UTF-8 tags keep their bytes; the typed one follows the code page.
  EXPECT_EQ(exiftool("-s3 -charset exif=utf8 -EXIF:Artist '" + file + "'"), "Пётр Žluťoučký\n");
  EXPECT_EQ(exiftool("-s3 -charset exif=utf8 -EXIF:ImageDescription '" + file + "'"), "Kokořín\n");
  EXPECT_EQ(tag_of(file, "Copyright"), "Jiná");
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

// Only what is in the folder besides the test's own text files.
std::vector<std::string> names_in(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder))
    if (e.path().extension() != ".txt") names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// The three tags of a camera's photograph, of a TIFF of three pages and of a
// JPEG named without an extension change in the file; its compressed data,
// its pictures, its format and every other tag stay.
TEST_F(MetaeditProgram, SavingChangesTheThreeTagsAndNothingElse) {
  if (!program_test::have_image_tools()) GTEST_SKIP() << "exiftool or convert is not installed";
  struct Case {
    const char* name;
    bool (*make)(const std::string&);
    const char* type;
  } cases[] = {
      {"foto.jpg", program_test::write_camera_jpeg, "JPEG"},
      {"stranky.tif", program_test::write_multipage_tiff, "TIFF"},
      {"bez_pripony", program_test::write_camera_jpeg, "JPEG"},
  };
  const std::vector<std::string> three_and_offsets = {"ImageDescription", "Artist", "Copyright", "ThumbnailOffset",
                                                      "StripOffsets"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.path(c.name), before = dir_.path("puvodni");
    ASSERT_TRUE(c.make(file));
    std::filesystem::copy_file(file, before);
    const auto mode = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
    std::filesystem::permissions(file, mode);  // a private file stays private
    ASSERT_EQ(run("open-file " + file + "\nbutton 201\ntype 204 Nový popis\ntype 207 Petra Malá\ntype 208 (c) Nová\n"
                  "button 203\ndump " + dir_.path("dump.txt") + "\n"),
              0);
    EXPECT_EQ(dump().find("messagebox"), std::string::npos) << dump();
    EXPECT_EQ(tag_of(file, "ImageDescription"), "Nový popis");
    EXPECT_EQ(tag_of(file, "Artist"), "Petra Malá");
    EXPECT_EQ(tag_of(file, "Copyright"), "(c) Nová");
    EXPECT_EQ(exiftool("-s3 -FileType '" + file + "'"), std::string(c.type) + "\n");
    std::vector<std::string> lines[2];
    for (int i = 0; i < 2; ++i) {
      std::istringstream in(program_test::tag_listing(i ? file : before, three_and_offsets));
      for (std::string line; std::getline(in, line);) lines[i].push_back(line);
      std::sort(lines[i].begin(), lines[i].end());  // segments may change places
    }
    EXPECT_EQ(lines[1], lines[0]);
    EXPECT_EQ(program_test::decoded_frames(file), program_test::decoded_frames(before));
    if (std::string(c.type) == "JPEG") {
      EXPECT_EQ(program_test::jpeg_scan(file), program_test::jpeg_scan(before));
    }
    EXPECT_EQ(std::filesystem::status(file).permissions(), mode);
    std::filesystem::remove(before);
    EXPECT_EQ(names_in(dir_.path("")), std::vector<std::string>{c.name});
    std::filesystem::remove(file);
  }
}

// A user's own file under the temporary name is no temporary file.
TEST_F(MetaeditProgram, AFileUnderTheTemporaryNameIsKept) {
  const std::string file = dir_.path("p.jpg"), users = dir_.path("p.jpg_temp_.jpg");
  write_tagged_jpeg(file, "Titul", "", "");
  std::ofstream(users) << "moje data";
  std::filesystem::create_directory(dir_.path("p.jpg_temp_2.jpg"));
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 207 Autor\nbutton 203\n"), 0);
  EXPECT_EQ(program_test::text_of(users), "moje data");
  EXPECT_EQ(tag_of(file, "Artist"), "Autor");
  EXPECT_EQ(names_in(dir_.path("")), (std::vector<std::string>{"p.jpg", "p.jpg_temp_.jpg", "p.jpg_temp_2.jpg"}));
}

// Tags that the file cannot take (a title past the JPEG's 64 KB EXIF
// segment; a GIF, which has no tags): the save-error box, and the file as
// it was.
TEST_F(MetaeditProgram, ASaveThatFailsSaysSoAndLeavesTheFileAsItWas) {
  struct Case {
    const char* name;
    std::string title;
  } cases[] = {
      {"foto.jpg", std::string(70000, 'x')},
      {"animace.gif", "Nový"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = dir_.path(c.name);
    if (std::string(c.name) == "animace.gif") {
      if (!program_test::have_image_tools()) continue;
      ASSERT_TRUE(program_test::write_animated_gif(file));
    } else {
      write_tagged_jpeg(file, "Titul", "Autor", "");
    }
    const std::string before = program_test::text_of(file);
    EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 204 " + c.title + "\nbutton 203\ndump " +
                  dir_.path("dump.txt") + "\n"),
              0);
    EXPECT_NE(dump().find("messagebox caption=\"Metaedit\" text=\"Při ukládání došlo k chybě\" style=0x10010"),
              std::string::npos)
        << dump().substr(0, 2000);
    EXPECT_EQ(program_test::text_of(file), before);
    EXPECT_EQ(names_in(dir_.path("")), std::vector<std::string>{c.name});
    std::filesystem::remove(file);
  }
}

// A file the user may not write: the save-error box, the file unchanged.
TEST_F(MetaeditProgram, AReadOnlyFileIsNotWrittenAndTheBoxSaysSo) {
  const std::string file = dir_.path("foto.jpg");
  write_tagged_jpeg(file, "Titul", "", "");
  program_test::Unwritable read_only(file, 0444);
  if (!read_only.works()) GTEST_SKIP() << "this file system lets the file be written";
  const std::string before = program_test::text_of(file);
  EXPECT_EQ(run("open-file " + file + "\nbutton 201\ntype 207 Autor\nbutton 203\ndump " + dir_.path("dump.txt") +
                "\n"),
            0);
  EXPECT_NE(dump().find("text=\"Při ukládání došlo k chybě\""), std::string::npos);
  EXPECT_EQ(program_test::text_of(file), before);
  EXPECT_EQ(names_in(dir_.path("")), std::vector<std::string>{"foto.jpg"});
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
  const RECT r = preview();
  const int left = r.left, top = r.top, right = r.right;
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

// A smaller picture after a larger one: the preview is repainted whole, so
// nothing of the first stays around the second.
TEST_F(MetaeditProgram, ASmallerPictureLeavesNothingOfTheLargerOne) {
  const std::string big = dir_.path("velky.png"), small = dir_.path("maly.png");
  program_test::write_image(big, 1000, 1000, [](int, int) { return 0xFF0000u; });
  program_test::write_image(small, 20, 10, [](int, int) { return 0x0000FFu; });
  EXPECT_EQ(run("open-file " + big + "\nbutton 201\nopen-file " + small + "\nbutton 201\nscreenshot " +
                dir_.path("small.png") + "\ndump " + dir_.path("dump.txt") + "\n"),
            0);
  const RECT r = preview();
  program_test::Picture shot;
  ASSERT_TRUE(program_test::read_png(dir_.path("small.png"), &shot));
  const int w = r.right - r.left, h = r.bottom - r.top;
  EXPECT_EQ(shot.count(r.left, r.top, w, h, 0xFF0000), 0);
  EXPECT_EQ(shot.count(r.left, r.top, 20, 10, 0x0000FF), 200);
  // Around the picture: the dialog's own background, as beside the preview.
  const uint32_t background = shot.pixel(r.left - 2, r.top + 2);
  EXPECT_EQ(shot.count(r.left, r.top, w, h, background), w * h - 200);
}

}  // namespace
