// Script steps against the real controls, in-process: the driver runs while
// this test's message loop waits.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include <platform/user.h>

#include "backend/headless/driver.h"
#include "backend/headless/dump.h"
#include "backend/headless/headless_backend.h"
#include "controls/system_classes.h"
#include "window_class.h"

namespace {

// Runs driver scripts inside the test process against real button, edit and list box controls.
// Each test installs a fresh backend, creates a host window with controls, parses a script, hands
// the steps to the driver and then pumps messages; the steps are carried out while that loop
// waits. When the script is over the host receives WM_CLOSE, its destruction posts the quit
// message, and the loop ends. What happened is then read from the notifications the window
// procedure recorded and from the driver's finish(), which turns the program's exit code into the
// final one.
constexpr DWORD kAutoRadio = 9;

// A fresh headless backend whose faults fail the test, with the controls.
bool fresh_backend() {
  auto b = std::make_unique<platform::HeadlessBackend>();
  // Set before the backend is handed over, because b is empty after the move.
  b->set_fault_handler([](const std::string& m) { ADD_FAILURE() << m; });
  platform::set_backend(std::move(b));
  return platform::controls::register_system_classes();
}

// The wParam of each WM_COMMAND in order of arrival: control id in the low word, notification code
// in the high word. The tests share it, so each one that reads it clears it first.
std::vector<WPARAM> commands;

LRESULT CALLBACK host_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Without this the message loops below would wait forever once the host is gone.
  if (m == WM_DESTROY) PostQuitMessage(0);
  if (m == WM_COMMAND) commands.push_back(wp);
  return DefWindowProcW(h, m, wp, lp);
}

// `check` on a check box sets it and tells the parent; on an automatic radio
// button it clicks it.
TEST(DriverSteps, CheckSetsTheStateAndTellsTheParent) {
  commands.clear();
  ASSERT_TRUE(fresh_backend());
  test_support::register_window_class(u"RadioHost", host_proc);
  HWND host = CreateWindowExW(0, u"RadioHost", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                              200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(host, nullptr);
  // For a child window the menu argument carries the control id, here 11. WS_GROUP on both
  // controls puts the radio button in a group of its own, so clicking it affects no other button.
  HWND one = CreateWindowExW(0, u"Button", u"One", WS_CHILD | WS_VISIBLE | WS_GROUP | kAutoRadio,
                             10, 10, 100, 20, host, reinterpret_cast<HMENU>(11), nullptr, nullptr);
  constexpr DWORD kAutoCheckBox = 3;
  HWND two = CreateWindowExW(0, u"Button", u"Two", WS_CHILD | WS_VISIBLE | WS_GROUP | kAutoCheckBox,
                             10, 40, 100, 20, host, reinterpret_cast<HMENU>(12), nullptr, nullptr);
  ASSERT_TRUE(one && two);
  std::string path = ::testing::TempDir() + "radio_dump.txt";
  std::vector<platform::script::Step> steps;
  std::string error;
  // Box 12 goes on, off and on again, so the final state alone would not show that the middle step
  // worked; the list of notifications does.
  ASSERT_TRUE(platform::script::parse("check 11 1\ncheck 12 1\ncheck 12 0\ncheck 12 1\ndump " + path + "\n", &steps,
                                      &error))
      << error;
  platform::driver::start(std::move(steps));
  MSG m;
  // GetMessageW gives 0 for the quit message and -1 on an error, and the comparison ends the loop
  // on both.
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_EQ(platform::driver::finish(0), 0);
  std::ifstream f(path);
  std::string dump((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_NE(dump.find("text=\"One\" "), std::string::npos) << dump;
  EXPECT_NE(dump.find("id=11 text=\"One\""), std::string::npos) << dump;
  size_t a = dump.find("id=11"), b2 = dump.find("id=12");
  ASSERT_NE(a, std::string::npos);
  ASSERT_NE(b2, std::string::npos);
  // Cut from the id to the end of its line, so that a checked=1 found there belongs to this
  // control and not to another one further down the dump.
  std::string line_one = dump.substr(a, dump.find('\n', a) - a);
  std::string line_two = dump.substr(b2, dump.find('\n', b2) - b2);
  EXPECT_NE(line_one.find("checked=1"), std::string::npos) << line_one;
  EXPECT_NE(line_two.find("checked=1"), std::string::npos) << line_two;
  // Every step told the parent BN_CLICKED (0) once.
  std::vector<WPARAM> expected = {MAKEWPARAM(11, 0), MAKEWPARAM(12, 0), MAKEWPARAM(12, 0),
                                  MAKEWPARAM(12, 0)};
  EXPECT_EQ(commands, expected);
  EXPECT_FALSE(IsWindow(host));
  // Replaces the backend whose fault handler reports failures to this test, so the next test does
  // not inherit it.
  platform::set_backend(platform::create_headless_backend());
}

}  // namespace

namespace {

// `type` leaves the text in an edit control, which tells its parent
// EN_CHANGE; `select` on a list box sets the selection and tells
// LBN_SELCHANGE.
TEST(DriverSteps, TypeAndSelectReachTheControls) {
  ASSERT_TRUE(fresh_backend());
  commands.clear();
  test_support::register_window_class(u"TypeHost", host_proc);
  HWND host = CreateWindowExW(0, u"TypeHost", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                              200, nullptr, nullptr, nullptr, nullptr);
  HWND edit = CreateWindowExW(0, u"Edit", u"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 20, host,
                              reinterpret_cast<HMENU>(21), nullptr, nullptr);
  HWND list = CreateWindowExW(0, u"ListBox", u"", WS_CHILD | WS_VISIBLE, 10, 40, 100, 80, host,
                              reinterpret_cast<HMENU>(22), nullptr, nullptr);
  ASSERT_TRUE(edit && list);
  // The strings get indexes 0 to 2, so `select 22 2` in the script means the third one, "c".
  for (const char16_t* t : {u"a", u"b", u"c"})
    SendMessageW(list, 0x0180 /* LB_ADDSTRING */, 0, reinterpret_cast<LPARAM>(t));
  std::vector<platform::script::Step> steps;
  std::string error;
  ASSERT_TRUE(platform::script::parse("type 21 Žluťoučký kůň  \nselect 22 2\n", &steps, &error))
      << error;
  platform::driver::start(std::move(steps));
  MSG m;
  WCHAR text[64] = {};
  // Starts at a value no selected item has, so a WM_CLOSE that is missed cannot pass for a
  // selection.
  LRESULT selected = -1;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    // The close message is the last moment at which all steps have run and the controls still
    // exist. Dispatching it destroys them, so both are read before that.
    if (m.message == WM_CLOSE && m.hwnd == host) {
      GetWindowTextW(edit, text, 64);
      selected = SendMessageW(list, 0x0188 /* LB_GETCURSEL */, 0, 0);
    }
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_EQ(std::u16string(text), u"Žluťoučký kůň  ");  // the rest of the line, as it stands
  EXPECT_EQ(selected, 2);
  bool changed = false, selchange = false;
  // The controls may send other notifications as well, or the same one several times, so the test
  // asks only whether each expected one occurred.
  for (WPARAM c : commands) {
    changed |= c == MAKEWPARAM(21, 0x0300 /* EN_CHANGE */);
    selchange |= c == MAKEWPARAM(22, 1 /* LBN_SELCHANGE */);
  }
  EXPECT_TRUE(changed);
  EXPECT_TRUE(selchange);
  platform::set_backend(platform::create_headless_backend());
}

}  // namespace

namespace {

// A step aimed at a control the user could not reach does nothing and, like
// an answer no dialog took, is reported and fails the run.
TEST(DriverSteps, UnreachableControlsAndUntakenAnswersFailTheRun) {
  struct Case {
    DWORD style;  // of the button; its panel is visible and enabled unless the case says
    DWORD panel_style;
    const char* script;
    // Whether BN_CLICKED is to arrive. It can be true in a run that still fails, when an answer is
    // left over after the click.
    bool clicked;
  } cases[] = {
      {WS_VISIBLE, WS_VISIBLE, "button 31\n", true},
      {WS_VISIBLE | WS_DISABLED, WS_VISIBLE, "button 31\n", false},
      {0, WS_VISIBLE, "button 31\n", false},
      {WS_VISIBLE, 0, "button 31\n", false},
      {WS_VISIBLE, WS_VISIBLE | WS_DISABLED, "check 31 1\n", false},
      {WS_VISIBLE | WS_DISABLED, WS_VISIBLE, "type 31 x\n", false},
      {WS_VISIBLE, WS_VISIBLE, "button 31\nopen-file /a.jpg\n", true},
      {WS_VISIBLE, WS_VISIBLE, "button 31\nmessagebox IDYES\n", true},
      {WS_VISIBLE, WS_VISIBLE, "button 31\nmenu 5\n", true},
  };
  for (const Case& c : cases) {
    // A new backend for every row keeps windows and unused answers of one row out of the next.
    ASSERT_TRUE(fresh_backend());
    commands.clear();
    test_support::register_window_class(u"ReachHost", host_proc);
    HWND host = CreateWindowExW(0, u"ReachHost", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                                200, nullptr, nullptr, nullptr, nullptr);
    // A button notifies its direct parent, which is this panel. It uses the host's window
    // procedure, so the click lands in the same list. A hidden or disabled panel puts the button
    // out of reach whatever the button's own style says.
    HWND panel = CreateWindowExW(0, u"ReachHost", u"", WS_CHILD | c.panel_style, 0, 0, 200, 100,
                                 host, reinterpret_cast<HMENU>(30), nullptr, nullptr);
    HWND button = CreateWindowExW(0, u"Button", u"Go", WS_CHILD | c.style, 10, 10, 80, 20, panel,
                                  reinterpret_cast<HMENU>(31), nullptr, nullptr);
    ASSERT_TRUE(host && panel && button);
    std::vector<platform::script::Step> steps;
    std::string error;
    ASSERT_TRUE(platform::script::parse(c.script, &steps, &error)) << error;
    platform::driver::start(std::move(steps));
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
    bool clicked = false;
    for (WPARAM w : commands) clicked |= w == MAKEWPARAM(31, 0 /* BN_CLICKED */);
    EXPECT_EQ(clicked, c.clicked) << c.script;
    // Four rows click the button, but three of them also queue an answer that nothing takes; just
    // the first row leaves nothing to report.
    bool clean = c.clicked && std::string(c.script) == "button 31\n";
    // 5 stands for the program's own exit code: it comes back unchanged after a clean run and is
    // replaced by kScriptNotDone otherwise.
    EXPECT_EQ(platform::driver::finish(5), clean ? 5 : platform::driver::kScriptNotDone) << c.script;
    platform::set_backend(platform::create_headless_backend());
  }
}

}  // namespace

namespace {

// The last error as the program's own handler finds it when the click arrives.
DWORD error_at_click = 0;

LRESULT CALLBACK error_host_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // The panel shares this procedure, so only the window without a parent ends the loop.
  if (m == WM_DESTROY && !GetParent(h)) PostQuitMessage(0);
  if (m == WM_COMMAND && wp == MAKEWPARAM(41, 0 /* BN_CLICKED */)) error_at_click = GetLastError();
  return DefWindowProcW(h, m, wp, lp);
}

// The driver finds a control inside a panel with the public calls, whose
// misses set the last error; the program's own last error stays as it was.
TEST(DriverSteps, StepsLeaveTheProgramsLastError) {
  ASSERT_TRUE(fresh_backend());
  test_support::register_window_class(u"ErrorHost", error_host_proc);
  HWND host = CreateWindowExW(0, u"ErrorHost", u"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 300,
                              200, nullptr, nullptr, nullptr, nullptr);
  HWND panel = CreateWindowExW(0, u"ErrorHost", u"", WS_CHILD | WS_VISIBLE, 0, 0, 200, 100, host,
                               reinterpret_cast<HMENU>(40), nullptr, nullptr);
  // The button lies one level below the host, so a lookup among the host's direct children misses
  // before the panel is searched. Placed directly in the host, it would not bring about the miss
  // this test is about.
  HWND button = CreateWindowExW(0, u"Button", u"Go", WS_CHILD | WS_VISIBLE, 10, 10, 80, 20, panel,
                                reinterpret_cast<HMENU>(41), nullptr, nullptr);
  ASSERT_TRUE(host && panel && button);
  std::vector<platform::script::Step> steps;
  std::string error;
  ASSERT_TRUE(platform::script::parse("button 41\n", &steps, &error)) << error;
  platform::driver::start(std::move(steps));
  constexpr DWORD kProgramsOwn = 1234;
  // Set after the windows are made and the driver started, since those calls may change the last
  // error themselves. From here to the click, what the driver does between messages must leave it
  // alone.
  SetLastError(kProgramsOwn);
  // Zero differs from 1234, so a click that never comes fails the check below.
  error_at_click = 0;
  MSG m;
  while (GetMessageW(&m, nullptr, 0, 0) > 0) {
    TranslateMessage(&m);
    DispatchMessageW(&m);
  }
  EXPECT_EQ(error_at_click, kProgramsOwn);
  EXPECT_EQ(platform::driver::finish(0), 0);
  platform::set_backend(platform::create_headless_backend());
}

}  // namespace
