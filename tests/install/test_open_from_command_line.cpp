// Programs that open images, started with one image path (as a file manager's
// "Open with" starts them): the window shows exactly what choosing that file
// in the program's open dialog shows, and something else than no file.
#include <gtest/gtest.h>

#include <sstream>

#include "program_test.h"

namespace {

struct Program {
  const char* name;
  const char* exe;
  int open_command;  // the menu command or button that opens the dialog
};

const Program kPrograms[] = {
    {"metaview", METAVIEW_EXE, 32768},       {"metaedit", METAEDIT_EXE, 201},
    {"imageprops", IMAGEPROPS_EXE, 201},     {"histogram", HISTOGRAM_EXE, 32769},
    {"pixeledit", PIXELEDIT_EXE, 32768},     {"pruhlednost", PRUHLEDNOST_EXE, 32769},
    {"viewmodes", VIEWMODES_EXE, 32769},     {"savedemo", SAVEDEMO_EXE, 32769},
};

void PrintTo(const Program& p, std::ostream* os) { *os << p.name; }

// The dump without the lines that tell how the open dialog was answered.
std::string without_dialog_events(const std::string& dump) {
  std::istringstream in(dump);
  std::string line, out;
  while (std::getline(in, line))
    if (line.rfind("event open-file", 0) != 0) out += line + "\n";
  return out;
}

class OpenFromCommandLine : public program_test::ProgramTest, public ::testing::WithParamInterface<Program> {
 protected:
  OpenFromCommandLine() : ProgramTest(GetParam().exe) {}

  struct Seen {
    program_test::Picture shot;
    std::string dump;
    std::string stderr_text;
  };
  // The program with `args` on `steps`, then a screenshot and a dump.
  Seen run_with(const std::vector<std::string>& args, const std::string& steps, const std::string& tag) {
    std::string script = steps + shot(tag + ".png") + "dump " + file(tag + ".txt") + "\n";
    program_test::Run run = program_test::run_headless(GetParam().exe, args, dir_.folder().string(), script);
    EXPECT_EQ(run.exit_code, 0) << tag << ": " << stderr_text();
    return {screenshot(tag + ".png"), without_dialog_events(program_test::text_of(file(tag + ".txt"))),
            stderr_text()};
  }
};

TEST_P(OpenFromCommandLine, OnePathShowsWhatTheOpenDialogShows) {
  // Blanks, '&', '$' and quotes reach the program as one word.
  std::string photo = file("fo to & $x 'q'.png");
  program_test::write_image(photo, 120, 90, [](int x, int y) { return uint32_t((x * 2) << 16 | (y * 2) << 8 | 0x40); });

  Seen started = run_with({photo}, "", "started");
  Seen chosen = run_with({}, "open-file \"" + photo + "\"\ncommand " + std::to_string(GetParam().open_command) + "\n",
                         "chosen");
  Seen empty = run_with({}, "", "empty");

  ASSERT_GT(started.shot.width, 0);
  EXPECT_EQ(started.shot.width, chosen.shot.width);
  EXPECT_EQ(started.shot.height, chosen.shot.height);
  EXPECT_TRUE(started.shot.rgb == chosen.shot.rgb) << "the screens differ";
  EXPECT_EQ(started.dump, chosen.dump);
  EXPECT_FALSE(started.shot.rgb == empty.shot.rgb && started.dump == empty.dump) << "the file was not loaded";
}

TEST_P(OpenFromCommandLine, AMissingFileIsNamedOnStderrAndTheProgramStartsEmpty) {
  std::string missing = file("none.png");
  Seen started = run_with({missing}, "", "started");
  Seen empty = run_with({}, "", "empty");
  EXPECT_TRUE(started.shot.rgb == empty.shot.rgb);
  EXPECT_NE(started.stderr_text.find(missing + ": no such file"), std::string::npos) << started.stderr_text;
}

INSTANTIATE_TEST_SUITE_P(Programs, OpenFromCommandLine, ::testing::ValuesIn(kPrograms),
                         [](const ::testing::TestParamInfo<Program>& info) { return std::string(info.param.name); });

}  // namespace
