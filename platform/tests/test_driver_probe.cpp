// The test driver end to end: the probe program run as a real executable on
// the headless backend, with scripts.
#include <gtest/gtest.h>

#include "driver_test_support.h"

using namespace driver_test;

namespace {

// Runs the probe program once per script and judges it from outside, by its exit code, its stderr
// and the dump or screenshot the script asks for. A run that completes its script gives 0, a line
// that cannot be read or carried out gives 2, and an answer left over gives 3. A program that ends
// before its script does keeps its own exit code, and stderr names the step that did not run.
// Lines that answer a dialog or menu are queued, so they stand before the step that opens it.
TEST(DriverProbe, KeysClicksDumpAndScreenshot) {
  Result r = run(
      "# colour by a key, then a click\n"
      "\n"
      "key r\n"
      "click 10 20\n"
      "dump DUMP\n"
      "screenshot SHOT\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("class=\"DriverProbe\" id=0 text=\"click 10 20\""), std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("client=484x542"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("item 32772 \"&Timer\" checked=1 grayed=0"), std::string::npos) << r.dump;
  EXPECT_EQ(pixel(temp_dir() + "/shot.png", 5, 5), 0xFF0000u);
  // The client area is 484 by 542, so (483, 541) is its last pixel. Together with (5, 5) it shows
  // that the colour set by the key fills the whole picture and that the picture is not cut short.
  EXPECT_EQ(pixel(temp_dir() + "/shot.png", 483, 541), 0xFF0000u);
}

TEST(DriverProbe, ArgumentsReachTheProgram) {
  Result r = run("dump DUMP\n", "'a b' c");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The quotes hold "a b" together, so the program gets two arguments and argc is 3 with its own
  // name. The dump escapes a quote inside a text with a backslash, which is why the literal needs
  // both.
  EXPECT_NE(r.dump.find("text=\"args [\\\"a b\\\" c] argc 3\""), std::string::npos) << r.dump;
}

TEST(DriverProbe, MessageBoxAnsweredOrDefault) {
  Result r = run(
      "messagebox IDNO\n"
      "command 32769\n"
      "command 32769\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The second box had no answer queued: its default button, yes.
  EXPECT_NE(r.dump.find("text=\"yes\""), std::string::npos) << r.dump;
  // Style 0x24 is MB_YESNO (4) plus MB_ICONQUESTION (0x20). Answer 7 is IDNO, taken from the queue
  // by the first box; the second box finds the queue empty and gets 6, IDYES.
  EXPECT_NE(r.dump.find("messagebox caption=\"Probe\" text=\"Continue?\" style=0x24 answer=7"),
            std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("style=0x24 answer=6"), std::string::npos) << r.dump;
}

// Leading zeros are decimal, as the check read them; 0x is hexadecimal.
TEST(DriverProbe, NumbersReadAsTheCheckReadThem) {
  // Both spell 32769, as 0x8001 is 8 * 4096 + 1. Read as octal, the first would break off at its
  // 9.
  for (const char* id : {"032769", "0x8001"}) {
    Result r = run((std::string("messagebox IDNO\ncommand ") + id + "\ndump DUMP\n").c_str());
    EXPECT_EQ(r.exit_code, 0) << id << ": " << r.err;
    EXPECT_NE(r.dump.find("style=0x24 answer=7"), std::string::npos) << id << ": " << r.dump;
  }
  // In turn: a prefix without digits, an exponent, a number beyond 32 bits, and a negative time.
  for (const char* bad : {"command 0x\n", "command 1e3\n", "click 5 99999999999\n", "advance -1\n"}) {
    Result r = run(bad);
    EXPECT_EQ(r.exit_code, 2) << bad << r.err;
    EXPECT_NE(r.err.find("line 1"), std::string::npos) << bad << r.err;
  }
}

// An answer no dialog took is named on stderr and fails the run.
TEST(DriverProbe, AnAnswerNoDialogTookFailsTheRun) {
  Result r = run("idle\nsave-file /tmp/x.png\ncolor 0x123456\n");
  EXPECT_EQ(r.exit_code, 3) << r.err;
  EXPECT_NE(r.err.find("line 2 (save-file): no dialog took this answer"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 3 (color): no dialog took this answer"), std::string::npos) << r.err;
}

TEST(DriverProbe, PopupMenuChoiceArrivesAsCommand) {
  Result r = run(
      "menu 32770\n"
      "rclick 5 5\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"command 32770\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("event menu -> 32770"), std::string::npos) << r.dump;
  // A choice the menu does not have stops the run.
  Result bad = run("menu 999\nrclick 5 5\n");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("line 1"), std::string::npos) << bad.err;
}

TEST(DriverProbe, AdvanceFiresTimersInOrder) {
  Result r = run(
      "command 32772\n"
      "advance 3500\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // Three ticks in 3500 ms fit a one-second timer: the last half second must not count as a
  // fourth.
  EXPECT_NE(r.dump.find("text=\"tick 3\""), std::string::npos) << r.dump;
}

TEST(DriverProbe, DropWheelAndQuotedPaths) {
  Result r = run(
      "drop \"/tmp/a b.jpg\" /tmp/c.png\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"drop 2 /tmp/a b.jpg\""), std::string::npos) << r.dump;
  Result w = run("move 10 10\nwheel -2\ndump DUMP\n");
  // Two notches towards the user are -2 * 120 (WHEEL_DELTA) = -240.
  EXPECT_NE(w.dump.find("text=\"wheel -240\""), std::string::npos) << w.dump;
}

TEST(DriverProbe, ProgramEndingEarlyReportsTheRestAndKeepsItsExitCode) {
  Result r = run(
      "command 32771\n"
      "click 1 1\n");
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_NE(r.err.find("line 2 (click) did not run"), std::string::npos) << r.err;
}

TEST(DriverProbe, AltF4Closes) {
  Result r = run("key ALT+F4\ndump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("line 2 (dump) did not run"), std::string::npos) << r.err;
}

TEST(DriverProbe, MalformedLinesStopTheRun) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"click 10\n", "line 1"},
      {"idle\nfrobnicate\n", "line 2: unknown step"},
      {"\n# c\ncolor red\n", "line 3"},
      {"key NOSUCHKEY\n", "unknown key"},
      {"messagebox IDMAYBE\n", "unknown button"},
      {"button 77\n", "no control with id 77"},
      {"display-modes 800x600x32@60 800x600\n", "display mode '800x600'"},
  };
  for (auto& c : cases) {
    Result r = run(c.script);
    EXPECT_EQ(r.exit_code, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
  }
}

TEST(DriverProbe, WithoutAScriptTheProgramEnds) {
  Result r = run(nullptr);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
