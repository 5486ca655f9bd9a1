// A modal dialog program run as a real executable with scripts.
#include <gtest/gtest.h>

#include "driver_test_support.h"

using namespace driver_test;

namespace {

const std::string kProbe = "platform/tests/programs/dialog_probe/dialog_probe";

// A plain substring search, so the checks do not depend on where in the dump a text stands, nor
// tie two texts to the same control.
bool has(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

TEST(DialogProgram, ScriptFillsTheControlsAndEnterEndsWithOk) {
  // The lines run in order: the dump is taken while the dialog is still open, and only then does
  // Enter end it. The exit code 1 is the value of IDOK, and the 2 in the next test that of
  // IDCANCEL.
  Result r = run(
      "type 201 42\n"
      "check 202 1\n"
      "select 206 2\n"
      "button 208\n"
      "dump DUMP\n"
      "key RETURN\n",
      "", kProbe);
  EXPECT_EQ(r.exit_code, 1) << r.err;
  EXPECT_TRUE(has(r.dump, "text=\"Probe - Nastavení\"")) << r.dump;
  EXPECT_TRUE(has(r.dump, "id=201 text=\"42\"")) << r.dump;
  EXPECT_TRUE(has(r.dump, "id=202 text=\"Cyklicky opakovat\"")) << r.dump;
  EXPECT_TRUE(has(r.dump, "checked=1")) << r.dump;
  EXPECT_TRUE(has(r.dump, "row 2: 1024 x 768")) << r.dump;
  EXPECT_TRUE(has(r.dump, "text=\"selected 2 data 12\"")) << r.dump;
  EXPECT_TRUE(has(r.dump, "text=\"interval 42 ok 1 repeat 1\"")) << r.dump;
}

TEST(DialogProgram, EscapeAndTheEndOfTheScriptCancel) {
  EXPECT_EQ(run("key ESCAPE\n", "", kProbe).exit_code, 2);
  // The driver closes the dialog at the end of the script: the close box.
  Result r = run("", "", kProbe);
  EXPECT_EQ(r.exit_code, 2) << r.err;
}

TEST(DialogProgram, NumbersThatAreNoNumbersReadAsFailures) {
  // "12a" has a letter after its digits and 4294967296 is one more than 32 bits hold. The button
  // is pressed after each, and both are to read as 0 with ok 0.
  Result r = run(
      "type 201 12a\n"
      "button 208\n"
      "type 201 4294967296\n"
      "button 208\n"
      "dump DUMP\n",
      "", kProbe);
  EXPECT_TRUE(has(r.dump, "text=\"interval 0 ok 0 repeat 0\"")) << r.dump;
  EXPECT_FALSE(has(r.dump, "ok 1")) << r.dump;
}

TEST(DialogProgram, CommonDialogsAnsweredByTheScript) {
  std::string missing = temp_dir() + "/no-such-file.jpg";
  std::string existing = temp_dir() + "/there.jpg";
  // The unnamed stream closes the file at the end of this statement, so it is there before the
  // program starts.
  std::ofstream(existing) << "x";
  // Each answer stands before the button that opens its dialog, because a common dialog takes an
  // answer given beforehand.
  Result r = run(("color 0x0000FF\n"
                  "button 203\n"
                  "open-file " + missing + "\n"
                  "button 205\n"
                  "open-file " + existing + "\n"
                  "button 205\n"
                  "dump DUMP\n")
                     .c_str(),
                 "", kProbe);
  // 0x0000FF is 255, which is full red, as a COLORREF keeps red in its lowest byte.
  EXPECT_TRUE(has(r.dump, "text=\"color 1 255\"")) << r.dump;
  EXPECT_TRUE(has(r.dump, "event color (proposed 0x336699) -> 0x0000FF")) << r.dump;
  // A file that must exist but does not: as a cancel, said on stderr.
  EXPECT_TRUE(has(r.dump, "text=\"open 0 \"")) << r.dump;
  EXPECT_TRUE(has(r.err, "does not exist")) << r.err;
  EXPECT_TRUE(has(r.dump, "text=\"open 1 " + existing + "\"")) << r.dump;
}

}  // namespace
