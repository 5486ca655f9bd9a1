// The real saving program on the headless backend, driven by scripts: saved
// files decoded again, the JPEG series listed and weighed, message boxes read
// from the dump.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "program_test.h"
#include "unwritable.h"
#include "savedemo/jpeg_series.h"

namespace {

namespace fs = std::filesystem;
using program_test::busy_pattern;
using program_test::Picture;

constexpr uint32_t kWhite = 0xFFFFFF;  // the class brush, COLOR_WINDOW + 1


// Each test writes its input into the fixture's folder, runs the real executable once on a script,
// and then checks the files and the dump left behind.
class SavedemoProgram : public program_test::ProgramTest {
 protected:
  SavedemoProgram() : ProgramTest(SAVEDEMO_EXE) {}

  void SetUp() override {
    // A fatal assertion only leaves the function it stands in, so the wrapper is needed to stop
    // here too when the base set-up fails.
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    program_test::write_image(file("photo.png"), 121, 90, busy_pattern);
    fs::create_directory(file("out"));
  }

  // The dialog's answer comes before the command, because the command opens the dialog that uses
  // it up. The numbers are the menu ids ID_OTEVRIT, ID_ULOZIT and ID_ULOZIT_JPEG.
  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32769\n"; }
  std::string save(const std::string& name) { return "save-file " + file(name) + "\ncommand 32770\n"; }
  std::string series(const std::string& folder) { return "folder " + file(folder) + "\ncommand 32771\n"; }
  std::string dump() { return "dump " + file("dump.txt") + "\n"; }
  std::string dump_text() { return program_test::text_of(file("dump.txt")); }
  std::vector<std::string> names_in(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(file(folder))) names.push_back(e.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before anything
    // compares them.
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(SavedemoProgram, OpenedImageIsShownFittedAndCentred) {
  ASSERT_EQ(run(open("photo.png") + "screenshot " + file("shot.png") + "\n"), 0) << stderr_text();
  Picture p;
  ASSERT_TRUE(program_test::read_png(file("shot.png"), &p));
  ASSERT_EQ(p.width, 784);
  ASSERT_EQ(p.height, 542);
  // 121 x 90 at its natural size at ((784 - 121) / 2, (542 - 90) / 2).
  EXPECT_EQ(p.differing(331, 226, 121, 90, busy_pattern), 0);
  // The first pixel outside each edge must still be background: left 330, right 331 + 121 = 452,
  // above 225, below 226 + 90 = 316.
  for (auto [x, y] : {std::pair{330, 226}, {452, 226}, {331, 225}, {331, 316}}) EXPECT_EQ(p.pixel(x, y), kWhite);
}

TEST_F(SavedemoProgram, TheTypedExtensionChoosesTheEncoderAndReplacesFiles) {
  // Covers an upper-case extension, two spellings of JPEG, and a name without an extension, which
  // is expected to become a BMP.
  const struct {
    const char* name;
    const char* format;
  } cases[] = {{"foto.png", "png"}, {"foto.JPG", "jpeg"}, {"foto.jpeg", "jpeg"}, {"foto.tif", "tiff"},
               {"foto", "bmp"}};
  // The temporary stream closes at the end of the statement, so the old text is on disk before the
  // program starts. The format check below fails if it survives.
  std::ofstream(file("foto.png")) << "an older file of the same name";
  std::string script = open("photo.png");
  for (const auto& c : cases) script += save(c.name);
  // The last open dialog is cancelled on purpose: it only serves to record which path is proposed
  // after the final save.
  ASSERT_EQ(run(script + "cancel\ncommand 32769\n" + dump()), 0) << stderr_text();
  for (const auto& c : cases) {
    EXPECT_EQ(program_test::format_of(file(c.name)), c.format) << c.name;
    Picture back;
    ASSERT_TRUE(program_test::decode_image(file(c.name), &back)) << c.name;
    EXPECT_EQ(back.width, 121) << c.name;
    EXPECT_EQ(back.height, 90) << c.name;
    // JPEG is lossy, so an exact pixel is compared only for the other formats.
    if (std::string(c.format) != "jpeg") {
      EXPECT_EQ(back.pixel(17, 33), busy_pattern(17, 33)) << c.name;
    }
  }
  const std::string d = dump_text();
  EXPECT_EQ(d.find("messagebox"), std::string::npos) << d;
  // Each dialog proposes the last name used.
  EXPECT_NE(d.find("event save-file (proposed '" + file("photo.png") + "') -> " + file("foto.png")),
            std::string::npos)
      << d;
  EXPECT_NE(d.find("event open-file (proposed '" + file("foto") + "') -> cancel"), std::string::npos) << d;
}

TEST_F(SavedemoProgram, SaveFailuresAreReportedAndWithoutAnImageNothingIsAsked) {
  // Three saves in turn: one with no image, one with an extension no encoder has, and one into a
  // folder that does not exist.
  const std::string script = "command 32770\n" + open("photo.png") + save("foto.xyz") + save("missing/a.png") + dump();
  ASSERT_EQ(run(script), 0) << stderr_text();
  const std::string d = dump_text();
  // The style 0x10010 is MB_SETFOREGROUND (0x10000) together with MB_ICONERROR (0x10).
  const size_t codec = d.find("messagebox caption=\"Savedemo\" text=\"Nepodařilo se nalézt kodek\" style=0x10010");
  const size_t failed = d.find("messagebox caption=\"Savedemo\" text=\"Při ukládání došlo k chybě\" style=0x10010");
  EXPECT_NE(codec, std::string::npos) << d;
  EXPECT_NE(failed, std::string::npos) << d;
  // The dump follows the order of the script, so the unknown extension has to be reported before
  // the missing folder.
  EXPECT_LT(codec, failed);
  EXPECT_FALSE(fs::exists(file("foto.xyz")));
  // The save before any image opened no dialog: the first one answers foto.xyz.
  EXPECT_NE(d.find("event save-file (proposed '" + file("photo.png") + "') -> " + file("foto.xyz")),
            std::string::npos)
      << d;
}

TEST_F(SavedemoProgram, SeriesWritesTwentyOneQualitiesGrowingInSize) {
  // This name belongs to the series, so the old file must be replaced and adds no extra entry to
  // the listing.
  std::ofstream(file("out/kvalita_50.jpg")) << "stale";
  ASSERT_EQ(run(open("photo.png") + series("out") + dump()), 0) << stderr_text();
  std::vector<std::string> expected;
  for (int q = 0; q <= 100; q += 5) expected.push_back("kvalita_" + std::to_string(q) + ".jpg");
  // Text order is not number order: kvalita_100.jpg sorts before kvalita_15.jpg, so the expected
  // names need the same sort as names_in.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(names_in("out"), expected);
  uintmax_t previous = 0;
  for (int q = 0; q <= 100; q += 5) {
    const std::string name = file("out/kvalita_" + std::to_string(q) + ".jpg");
    EXPECT_EQ(program_test::format_of(name), "jpeg") << q;
    Picture back;
    ASSERT_TRUE(program_test::decode_image(name, &back)) << q;
    EXPECT_EQ(back.width, 121);
    const uintmax_t size = fs::file_size(name);
    // Strict growth shows that the quality really reaches the encoder; if it were ignored,
    // neighbouring files would have equal sizes. Starting from 0 also demands that the first file
    // is not empty.
    EXPECT_GT(size, previous) << "quality " << q;
    previous = size;
  }
  EXPECT_EQ(dump_text().find("messagebox"), std::string::npos);
}

TEST_F(SavedemoProgram, SeriesFilesThatCannotBeWrittenAreReportedOnceAfterTheRest) {
  // Folders in the way of two of the names; the other nineteen are written.
  fs::create_directory(file("out/kvalita_50.jpg"));
  // One obstacle lies in the middle of the series and one at its very end, so two separate saves
  // fail.
  fs::create_directory(file("out/kvalita_100.jpg"));
  ASSERT_EQ(run(open("photo.png") + series("out") + dump()), 0) << stderr_text();
  // Nineteen files and the two folders make 21 names.
  EXPECT_EQ(names_in("out").size(), 21u);
  EXPECT_TRUE(fs::is_directory(file("out/kvalita_50.jpg")));
  // Quality 95 comes after the failure at 50, so this file proves that the loop went on.
  EXPECT_EQ(program_test::format_of(file("out/kvalita_95.jpg")), "jpeg");
  const std::string d = dump_text();
  const std::string box = "messagebox caption=\"Savedemo\" text=\"Při ukládání došlo k chybě\" style=0x10010";
  const size_t first = d.find(box);
  EXPECT_NE(first, std::string::npos) << d;
  // The second search starts one character past the first hit; finding nothing means that two
  // failed files gave a single box.
  EXPECT_EQ(d.find(box, first + 1), std::string::npos) << d;
}

TEST_F(SavedemoProgram, SeriesIntoAFolderThatCannotBeWrittenIsReported) {
  // Declared outside the block so that the exit code outlives read_only, which is destroyed before
  // the folder is examined.
  int code = 0;
  {
    program_test::Unwritable read_only(file("out"), 0555);
    // Permission bits do not stop every user, root for one, and the test would then prove nothing.
    if (!read_only.works()) GTEST_SKIP() << "this file system lets the folder be written";
    code = run(open("photo.png") + series("out") + dump());
  }
  ASSERT_EQ(code, 0) << stderr_text();
  EXPECT_TRUE(names_in("out").empty());
  EXPECT_NE(dump_text().find("text=\"Při ukládání došlo k chybě\""), std::string::npos) << dump_text();
}

TEST_F(SavedemoProgram, SeriesWithoutImageOrChoiceWritesNothing) {
  // The picker starts on the current directory; nothing may land there either.
  fs::current_path(file("out"));
  // Three runs of the series command: a folder chosen with no image open, a cancelled picker with
  // an image, and a folder that does not exist. The last is expected to count as no choice, since
  // failed saves would have brought up a message box.
  const std::string script = series("out") + open("photo.png") + "cancel\ncommand 32771\n" +
                             series("missing") + dump();
  ASSERT_EQ(run(script), 0) << stderr_text();
  EXPECT_TRUE(names_in("out").empty());
  EXPECT_FALSE(fs::exists(file("missing")));
  const std::string d = dump_text();
  EXPECT_EQ(d.find("messagebox"), std::string::npos) << d;
  EXPECT_NE(d.find("folder -> cancel"), std::string::npos) << d;
}

TEST(SavedemoSeries, FileNamesJoinTheFolderAndTheQuality) {
  EXPECT_EQ(savedemo::series_file_name(u"/tmp/Test", 35), u"/tmp/Test/kvalita_35.jpg");
  EXPECT_EQ(savedemo::series_file_name(u"/", 0), u"//kvalita_0.jpg");
  // A null image is refused before the encoder lookup, so this check needs no GDI+ session.
  EXPECT_FALSE(savedemo::save_jpeg(nullptr, u"/nonexistent.jpg", 50));
}

}  // namespace
