// The real pixel editor on the headless backend, driven by scripts: edits
// seen on screenshots, saved files decoded again, message boxes and dialog
// proposals read from the dump.
#include <gtest/gtest.h>

#include <fstream>

#include "program_test.h"

namespace {

using program_test::busy_pattern;
using program_test::Picture;

constexpr uint32_t kWhite = 0xFFFFFF;  // the class brush, COLOR_WINDOW + 1

// No channel borrows from its neighbour, because each subtracts at most 0xFF from 0xFF: 0x102030
// gives 0xEFDFCF.
uint32_t negative(uint32_t c) { return 0xFFFFFF - c; }
// The multiplier copies one truncated brightness into all three channels. For 0x102030 the sum is
// 480 + 1888 + 528 = 2896, which gives 28 and so 0x1C1C1C.
uint32_t grey(uint32_t c) {
  return (30 * (c >> 16) + 59 * ((c >> 8) & 0xFF) + 11 * (c & 0xFF)) / 100 * 0x010101u;
}

// Builds scripts for the real program from small pieces and compares the pictures it leaves
// behind. The pieces from open, save and dump end in a newline, so they can be joined with plain
// concatenation.
class PixeleditProgram : public program_test::ProgramTest {
 protected:
  PixeleditProgram() : ProgramTest(PIXELEDIT_EXE, {784, 542}) {}

  void SetUp() override {
    // A fatal failure in the base SetUp only returns from that function; the wrapper makes this
    // one stop as well.
    ASSERT_NO_FATAL_FAILURE(ProgramTest::SetUp());
    // 101 pixels wide: rows of 303 bytes, padded in the lock.
    program_test::write_image(file("odd.png"), 101, 70, busy_pattern);
  }

  // The answer is queued before the command, because the dialog asks for it while the command is
  // being handled. 32768 is ID_OTEVRIT.
  std::string open(const std::string& name) { return "open-file " + file(name) + "\ncommand 32768\n"; }
  // Same order as in open: first the answer, then 32772, which is ID_ULOZIT.
  std::string save(const std::string& name) { return "save-file " + file(name) + "\ncommand 32772\n"; }
  std::string dump() { return "dump " + file("dump.txt") + "\n"; }
  // Pixels of the 101 x 70 image, shown at natural size centred in 784 x 542
  // at (341, 236), that differ from `want`.
  int shown_wrong(const Picture& p, const std::function<uint32_t(int, int)>& want) {
    // The origin follows from centring with truncation: (784 - 101) / 2 = 341 and (542 - 70) / 2 =
    // 236.
    return p.differing(341, 236, 101, 70, want);
  }
};

// Every command works on the result of the one before: 32770 twice restores the image, 32771 makes
// it grey, and a further 32770 inverts the grey. An edit that started again from the opened file
// would fail at the restored and the last picture.
TEST_F(PixeleditProgram, EditsAccumulateOnTheShownPixels) {
  const std::string script = open("odd.png") + shot("opened.png") + "command 32770\n" + shot("negative.png") +
                             "command 32770\n" + shot("restored.png") + "command 32771\n" + shot("grey.png") +
                             "command 32770\n" + shot("grey_negative.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  Picture opened = screenshot("opened.png");
  EXPECT_EQ(shown_wrong(opened, busy_pattern), 0);
  // The image covers columns 341 to 441 and rows 236 to 305. These points lie one pixel to its
  // left, right, top and bottom, so a stretched or shifted picture would colour at least one of
  // them.
  for (auto [x, y] : {std::pair{340, 236}, {442, 236}, {341, 235}, {341, 306}}) EXPECT_EQ(opened.pixel(x, y), kWhite);
  EXPECT_EQ(shown_wrong(screenshot("negative.png"), [](int x, int y) { return negative(busy_pattern(x, y)); }), 0);
  EXPECT_EQ(shown_wrong(screenshot("restored.png"), busy_pattern), 0);
  EXPECT_EQ(shown_wrong(screenshot("grey.png"), [](int x, int y) { return grey(busy_pattern(x, y)); }), 0);
  EXPECT_EQ(
      shown_wrong(screenshot("grey_negative.png"), [](int x, int y) { return negative(grey(busy_pattern(x, y))); }), 0);
}

TEST_F(PixeleditProgram, BlocksThenSaveWritesTheEditedPixelsLosslessly) {
  const std::string script = open("odd.png") + "command 32774\n" + shot("blocks.png") + save("blocks.png.out.png") +
                             "command 32774\n" + shot("twice.png") + dump();
  ASSERT_EQ(run(script), 0) << stderr_text();
  // 101 x 70: block origins x 0, 32 (< 50) and y 0, 32 (< 35), so columns
  // 0..63 and rows 0..63 become four uniform blocks.
  auto mosaic = [](int x, int y) {
    if (x >= 64 || y >= 64) return busy_pattern(x, y);
    const int x0 = x / 32 * 32, y0 = y / 32 * 32;
    uint32_t sum[3] = {};
    for (int by = y0; by < y0 + 32; ++by)
      for (int bx = x0; bx < x0 + 32; ++bx)
        for (int c = 0; c < 3; ++c) sum[c] += (busy_pattern(bx, by) >> (8 * c)) & 0xFF;
    // The divisor can be fixed at 1024 because all four blocks lie wholly inside the 101 x 70
    // image.
    return (sum[2] / 1024) << 16 | (sum[1] / 1024) << 8 | (sum[0] / 1024);
  };
  EXPECT_EQ(shown_wrong(screenshot("blocks.png"), mosaic), 0);
  // A second mosaic must change nothing: the mean of a uniform block is its own value, 1024 * v /
  // 1024 = v.
  EXPECT_EQ(shown_wrong(screenshot("twice.png"), mosaic), 0);

  Picture saved;
  ASSERT_TRUE(program_test::decode_image(file("blocks.png.out.png"), &saved));
  ASSERT_EQ(saved.width, 101);
  ASSERT_EQ(saved.height, 70);
  // PNG is lossless, so the decoded file must match the mosaic exactly, including the untouched
  // pixels from column 64 and row 64 on.
  EXPECT_EQ(saved.differing(0, 0, 101, 70, mosaic), 0);
  EXPECT_EQ(program_test::text_of(file("dump.txt")).find("messagebox"), std::string::npos);
}

// Names without an extension are saved as BMP. In "dir.x/plain" the only dot belongs to the
// directory, so a search for the last dot in the whole path would wrongly find an extension there.
TEST_F(PixeleditProgram, TheExtensionChoosesTheEncoderInAnyCase) {
  const struct {
    const char* name;
    const char* format;
  } cases[] = {{"a.jpg", "jpeg"},  {"b.JPEG", "jpeg"}, {"c.png", "png"},   {"d.Gif", "gif"},   {"e.tif", "tiff"},
               {"f.BMP", "bmp"},   {"g.jpe", "jpeg"},  {"h.tiff", "tiff"}, {"noextension", "bmp"},
               {"dir.x/plain", "bmp"}};
  // The directory has to exist before the program runs, or the save into it would fail for a
  // reason unrelated to the encoder.
  std::filesystem::create_directory(file("dir.x"));
  std::string script = open("odd.png");
  for (const auto& c : cases) script += save(c.name);
  ASSERT_EQ(run(script + dump()), 0) << stderr_text();
  for (const auto& c : cases) {
    EXPECT_EQ(program_test::format_of(file(c.name)), c.format) << c.name;
    Picture back;
    EXPECT_TRUE(program_test::decode_image(file(c.name), &back)) << c.name;
    // Only the width is compared, since JPEG is lossy and GIF is limited to a palette, so the
    // colours may differ from the original.
    EXPECT_EQ(back.width, 101) << c.name;
  }
  EXPECT_EQ(program_test::text_of(file("dump.txt")).find("messagebox"), std::string::npos);
}

TEST_F(PixeleditProgram, SaveFailuresAreReportedAndTheNextDialogProposesTheLastName) {
  // The unknown extension fails for want of a codec, the missing directory fails in the save
  // itself. The two cancelled dialogs that follow are there for the path they propose, which shows
  // what the program kept after each failure.
  const std::string script = open("odd.png") + "command 32770\n" + save("picture.xyz") + save("missing/a.png") +
                             "cancel\ncommand 32772\n" + shot("after.png") + "cancel\ncommand 32768\n" + dump();
  ASSERT_EQ(run(script), 0) << stderr_text();
  const std::string d = program_test::text_of(file("dump.txt"));
  const std::string expected[] = {
      "event open-file (proposed '') -> " + file("odd.png"),
      "event save-file (proposed '" + file("odd.png") + "') -> " + file("picture.xyz"),
      "event save-file (proposed '" + file("picture.xyz") + "') -> " + file("missing/a.png"),
      "event save-file (proposed '" + file("missing/a.png") + "') -> cancel",
      "event open-file (proposed '" + file("missing/a.png") + "') -> cancel",
  };
  size_t at = 0;
  for (const std::string& e : expected) {
    // Starting from the previous match makes the events appear in the listed order. After a miss
    // the position stays put, so the remaining events are still checked.
    const size_t found = d.find(e, at);
    EXPECT_NE(found, std::string::npos) << e << "\n" << d;
    if (found != std::string::npos) at = found;
  }
  // MB_ICONERROR | MB_SETFOREGROUND with the title as caption, in that order.
  const size_t codec = d.find("messagebox caption=\"pixeledit\" text=\"Nepodařilo se nalézt kodek\" style=0x10010");
  const size_t failed = d.find("messagebox caption=\"pixeledit\" text=\"Při ukládání došlo k chybě\" style=0x10010");
  EXPECT_NE(codec, std::string::npos) << d;
  EXPECT_NE(failed, std::string::npos) << d;
  EXPECT_LT(codec, failed);
  EXPECT_FALSE(std::filesystem::exists(file("picture.xyz")));
  // The image is as the edit left it.
  EXPECT_EQ(shown_wrong(screenshot("after.png"), [](int x, int y) { return negative(busy_pattern(x, y)); }), 0);
}

TEST_F(PixeleditProgram, ANameTooLongForTheBufferIsReportedAndNothingIsWritten) {
  // The relative part alone has 130 + 1 + 130 + 4 = 265 characters, more than MAX_PATH (260),
  // whatever directory precedes it. Each component stays below the usual limit of 255, so only the
  // total length is at fault.
  const std::string too_long = std::string(130, 'a') + "/" + std::string(130, 'b') + ".png";
  const std::string script = open("odd.png") + save(too_long) + "cancel\ncommand 32772\n" + dump();
  ASSERT_EQ(run(script), 0) << stderr_text();
  const std::string d = program_test::text_of(file("dump.txt"));
  EXPECT_NE(d.find("messagebox caption=\"pixeledit\" text=\"Cesta k souboru je příliš dlouhá\" style=0x10010"),
            std::string::npos)
      << d;
  // The length error must be the only one: a save error as well would mean that the save went on
  // with the rejected name.
  EXPECT_EQ(d.find("Při ukládání"), std::string::npos) << d;
  // The buffer was not touched: the next dialog still proposes the opened file.
  EXPECT_NE(d.find("event save-file (proposed '" + file("odd.png") + "') -> cancel"), std::string::npos) << d;
  // The first component would be a directory, so its absence shows that no part of the path was
  // created.
  EXPECT_FALSE(std::filesystem::exists(file(std::string(130, 'a'))));
}

TEST_F(PixeleditProgram, SavingOverTheOpenedFileKeepsAValidFile) {
  // The dump comes before the second open and so covers the save alone. Opening the file again
  // replaces the image in memory, so the last screenshot shows what was written to disk.
  const std::string script = open("odd.png") + "command 32770\n" + save("odd.png") + dump() + open("odd.png") +
                             shot("reopened.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  // The layer does not hold the source file open: the save succeeds and the
  // file holds the edited image, whole.
  EXPECT_EQ(program_test::text_of(file("dump.txt")).find("messagebox"), std::string::npos);
  EXPECT_EQ(shown_wrong(screenshot("reopened.png"), [](int x, int y) { return negative(busy_pattern(x, y)); }), 0);
}

TEST_F(PixeleditProgram, WithoutAnImageEditsSaveAndCloseDoNothing) {
  std::ofstream(file("notes.txt")) << "not an image\n";
  // The first five commands are the three edits, save and close, all without an image. After
  // odd.png has been opened and closed, negative and save are tried again, and then grey after an
  // open that fails. No save answer is queued, because no save dialog should appear.
  const std::string script = "command 32770\ncommand 32771\ncommand 32774\ncommand 32772\ncommand 32773\n" +
                             shot("empty.png") + open("odd.png") + "command 32773\n" + shot("closed.png") +
                             "command 32770\ncommand 32772\n" + open("notes.txt") + "command 32771\n" +
                             shot("failed.png") + "cancel\ncommand 32768\n" + dump() + "command 32769\n" +
                             shot("late.png");
  ASSERT_EQ(run(script), 0) << stderr_text();
  for (const char* name : {"empty.png", "closed.png", "failed.png"}) {
    Picture p = screenshot(name);
    // With no image the whole client area must show the class brush, so a single leftover pixel of
    // odd.png fails the check.
    EXPECT_EQ(p.differing(0, 0, p.width, p.height, [](int, int) { return kWhite; }), 0) << name;
  }
  const std::string d = program_test::text_of(file("dump.txt"));
  // No save dialog ever opened; the failed open emptied the path.
  EXPECT_EQ(d.find("event save-file"), std::string::npos) << d;
  // The newline inside the expected text requires the two open events to stand on adjacent lines.
  // The first still proposes odd.png, so closing an image keeps the path, while a failed load
  // clears it.
  EXPECT_NE(d.find("event open-file (proposed '" + file("odd.png") + "') -> " + file("notes.txt") +
                   "\nevent open-file (proposed '') -> cancel"),
            std::string::npos)
      << d;
  // The class name comes from GetWndClassInfo and the caption from the string IDS_TITULEK, so they
  // differ in the case of the first letter.
  EXPECT_NE(d.find("class=\"Pixeledit\" id=0 text=\"pixeledit\""), std::string::npos) << d;
  // "&Konec" (32769) ended the program before the last step.
  EXPECT_FALSE(std::filesystem::exists(file("late.png")));
}

}  // namespace
