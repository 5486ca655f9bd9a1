// The real program on the headless backend, driven by scripts through its
// notification-area icon.
#include <gtest/gtest.h>

#include <vector>

#include "headless_run.h"

namespace {

using program_test::run_with_dump;

const std::string kExe = DISPLAYCTL_EXE;

size_t count_of(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
  return n;
}

// The dump's line that holds `what`; empty without one.
std::string line_with(const std::string& dump, const std::string& what) {
  size_t at = dump.find(what);
  if (at == std::string::npos) return {};
  size_t start = dump.rfind('\n', at);
  start = start == std::string::npos ? 0 : start + 1;
  return dump.substr(start, dump.find('\n', at) - start);
}

// The rows the dump lists under the mode list (control 202).
std::vector<std::string> mode_rows(const std::string& dump) {
  std::vector<std::string> rows;
  size_t at = dump.find(" id=202 ");
  if (at == std::string::npos) return rows;
  for (at = dump.find('\n', at); at != std::string::npos && at + 1 < dump.size();) {
    size_t end = dump.find('\n', at + 1);
    std::string line = dump.substr(at + 1, end - at - 1);
    size_t row = line.find("row ");
    if (row == std::string::npos || line.find_first_not_of(' ') != row) break;
    rows.push_back(line.substr(line.find(": ", row) + 2));
    at = end;
  }
  return rows;
}

// "id=204 checked=N" for the filter check box's dump line; empty without one.
std::string check_box_state(const std::string& dump) {
  size_t at = dump.find("id=204 text=");
  if (at == std::string::npos) return {};
  size_t end = dump.find('\n', at);
  size_t checked = dump.rfind("checked=", end);
  if (checked == std::string::npos || checked < at) return {};
  return "\nid=204 " + dump.substr(checked, end - checked) + "\n";
}

TEST(DisplayctlProgram, HiddenWindowBehindTheIconAndKonecEnds) {
  auto run = run_with_dump(kExe, {}, "dump DUMP\nmenu 32768\ntray WM_RBUTTONUP\ndump DUMP");
  ASSERT_TRUE(run.dumped) << run.stderr_text;
  // The program's own main window, minimised and hidden: the only window.
  const std::string main = line_with(run.dump, "class=\"Displayctl\"");
  EXPECT_NE(main.find("class=\"Displayctl\" id=0 text=\"Displayctl Demo\" rect=0,0,0,0"), std::string::npos)
      << run.dump;
  EXPECT_NE(main.find(" visible=0"), std::string::npos) << main;
  EXPECT_NE(main.find(" minimized=1"), std::string::npos) << main;
  EXPECT_EQ(count_of(run.dump, "\nwindow "), 0u) << "one top-level window only\n" << run.dump;
  EXPECT_NE(run.dump.find("tray 0x10000 id=1 tip=\"Displayctl Demo\""), std::string::npos) << run.dump;
  // "Konec" ends the program before the second dump.
  EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  EXPECT_NE(run.stderr_text.find("dump"), std::string::npos) << "the second dump ran";
}

TEST(DisplayctlProgram, OnlyAReleasedButtonOpensTheMenu) {
  struct Case {
    const char* message;
    bool opens;
  } cases[] = {{"WM_LBUTTONUP", true},    {"WM_RBUTTONUP", true},      {"WM_MBUTTONUP", true},
               {"WM_LBUTTONDOWN", false}, {"WM_RBUTTONDOWN", false},   {"WM_LBUTTONDBLCLK", false},
               {"WM_MOUSEMOVE", false}};
  for (const Case& c : cases) {
    auto run = run_with_dump(kExe, {}, std::string("tray ") + c.message + "\ndump DUMP\ncommand 32768");
    ASSERT_TRUE(run.dumped) << c.message << run.stderr_text;
    EXPECT_EQ(run.dump.find("event menu -> dismissed") != std::string::npos, c.opens) << c.message;
    EXPECT_EQ(run.exit_code, 0) << c.message << run.stderr_text;
  }
}

// With a switch off, its start item is greyed; the toggle turns it on again
// and the start item then works.
TEST(DisplayctlProgram, TogglesFollowTheSystemSwitches) {
  struct Case {
    int toggle, start;
    std::string off, on, started;
  } cases[] = {
      {32772, 32770, "event screen-saver-active 0", "event screen-saver-active 1", "event screen-saver started"},
      {32773, 32771, "event power-off-active 0", "event power-off-active 1", "event monitor-power 2"},
  };
  for (const Case& c : cases) {
    const std::string t = std::to_string(c.toggle), s = std::to_string(c.start);
    auto greyed = run_with_dump(kExe, {}, "menu " + t + "\ntray WM_RBUTTONUP\nmenu " + s + "\ntray WM_RBUTTONUP");
    EXPECT_EQ(greyed.exit_code, 2) << t;
    EXPECT_NE(greyed.stderr_text.find("menu " + s + " is greyed"), std::string::npos) << greyed.stderr_text;

    auto run = run_with_dump(kExe, {},
                           "menu " + t + "\ntray WM_RBUTTONUP\nmenu " + t + "\ntray WM_LBUTTONUP\nmenu " + s +
                               "\ntray WM_MBUTTONUP\ndump DUMP\ncommand 32768");
    ASSERT_TRUE(run.dumped) << run.stderr_text;
    size_t off = run.dump.find(c.off), on = run.dump.find(c.on), started = run.dump.find(c.started);
    ASSERT_NE(off, std::string::npos) << run.dump;
    ASSERT_NE(on, std::string::npos) << run.dump;
    ASSERT_NE(started, std::string::npos) << run.dump;
    EXPECT_LT(off, on);
    EXPECT_LT(on, started);
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
  }
}

TEST(DisplayctlProgram, DialogListsModesFiltersAndSwitches) {
  const std::string open = "menu 32769\ntray WM_RBUTTONUP\n";
  // Three of the card's modes the monitor does not report: only the raw list has them.
  const std::string mixed =
      "display-modes 640x480x16@60 raw:800x600x16@60 1024x768x16@60 raw:1600x1200x16@60 640x480x32@60 "
      "800x600x32@75 1024x768x32@60 raw:1280x1024x32@60\n" + open;
  const std::vector<std::string> monitor = {
      "640 x 480, Hi-color (16 bit), 60 Hz",   "1024 x 768, Hi-color (16 bit), 60 Hz",
      "640 x 480, True color (32 bit), 60 Hz", "800 x 600, True color (32 bit), 75 Hz",
      "1024 x 768, True color (32 bit), 60 Hz"};
  const std::vector<std::string> raw = {
      "640 x 480, Hi-color (16 bit), 60 Hz",   "800 x 600, Hi-color (16 bit), 60 Hz",
      "1024 x 768, Hi-color (16 bit), 60 Hz",  "1600 x 1200, Hi-color (16 bit), 60 Hz",
      "640 x 480, True color (32 bit), 60 Hz", "800 x 600, True color (32 bit), 75 Hz",
      "1024 x 768, True color (32 bit), 60 Hz", "1280 x 1024, True color (32 bit), 60 Hz"};
  const std::string monitor_count = "id=205 text=\"Režimy podporované monitorem - počet: 5\"";
  const std::string raw_count = "id=205 text=\"Všechny režimy graf. karty - počet: 8\"";
  struct Case {
    std::string steps;
    std::vector<std::string> rows, present, absent;
  } cases[] = {
      // Opened on the monitor's modes; a second choice while the dialog is
      // open opens no other.
      {mixed + open,
       monitor,
       {"class=\"#32770\" id=0 text=\"Displayctl Demo\"", "id=201 text=\"1024 x 768, True color (24/32 bit), 60 Hz\"",
        monitor_count, "id=204 checked=1"},
       {"event display-mode"}},
      // The switch takes exactly the selected entry's mode and stores it.
      {mixed + "select 202 3\nbutton 203\n", monitor, {"event display-mode 800x600x32@75 persist\n"}, {}},
      // The raw list, and a switch to a mode of it the monitor does not report.
      {mixed + "check 204 0\nselect 202 3\nbutton 203\n",
       raw,
       {raw_count, "id=204 checked=0", "event display-mode 1600x1200x16@60 persist\n"},
       {monitor_count}},
      {mixed + "check 204 0\ncheck 204 1\n", monitor, {monitor_count, "id=204 checked=1"}, {raw_count, "event display-mode"}},
      // The modes changed while the dialog was open, and the selected entry's
      // number now gives another mode: the list is refilled, nothing switches.
      {open + "select 202 3\ndisplay-modes 640x480x32@60 800x600x32@60 1024x768x32@60 800x600x32@75\nbutton 203\n",
       {"640 x 480, True color (32 bit), 60 Hz", "800 x 600, True color (32 bit), 60 Hz",
        "1024 x 768, True color (32 bit), 60 Hz", "800 x 600, True color (32 bit), 75 Hz"},
       {"id=205 text=\"Režimy podporované monitorem - počet: 4\""},
       {"event display-mode"}},
      // Fewer modes than the selected entry's number: refilled, nothing switches.
      {open + "select 202 5\ndisplay-modes 640x480x32@60 1024x768x32@60\nbutton 203\n",
       {"640 x 480, True color (32 bit), 60 Hz", "1024 x 768, True color (32 bit), 60 Hz"},
       {"id=205 text=\"Režimy podporované monitorem - počet: 2\""},
       {"event display-mode"}},
      // A mode added at the end leaves the selected one as it was: it switches
      // (the list shown is the one from before).
      {open + "select 202 3\ndisplay-modes 640x480x16@60 800x600x16@60 1024x768x16@60 1280x1024x16@60 "
              "640x480x32@60 800x600x32@60 1024x768x32@60 1280x1024x32@60 1600x1200x32@60\nbutton 203\n",
       {"640 x 480, Hi-color (16 bit), 60 Hz", "800 x 600, Hi-color (16 bit), 60 Hz",
        "1024 x 768, Hi-color (16 bit), 60 Hz", "1280 x 1024, Hi-color (16 bit), 60 Hz",
        "640 x 480, True color (32 bit), 60 Hz", "800 x 600, True color (32 bit), 60 Hz",
        "1024 x 768, True color (32 bit), 60 Hz", "1280 x 1024, True color (32 bit), 60 Hz"},
       {"id=205 text=\"Režimy podporované monitorem - počet: 8\"", "event display-mode 1280x1024x16@60 persist\n"},
       {}},
  };
  for (const Case& c : cases) {
    auto run = run_with_dump(kExe, {}, c.steps + "dump DUMP\nbutton 1\ncommand 32768");
    run.dump += check_box_state(run.dump);
    ASSERT_TRUE(run.dumped) << run.stderr_text;
    EXPECT_EQ(run.exit_code, 0) << run.stderr_text;
    EXPECT_EQ(count_of(run.dump, "class=\"#32770\""), 1u) << run.dump;
    EXPECT_EQ(mode_rows(run.dump), c.rows) << c.steps << "\n" << run.dump;
    for (const std::string& p : c.present) EXPECT_NE(run.dump.find(p), std::string::npos) << p << "\n" << run.dump;
    for (const std::string& a : c.absent) EXPECT_EQ(run.dump.find(a), std::string::npos) << a << "\n" << run.dump;
  }
}

}  // namespace
