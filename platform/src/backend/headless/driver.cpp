/*
 * Plays a parsed script against a program on the headless backend. start fills the one static Run
 * and installs on_idle as the backend's idle handler, which HeadlessBackend::wait_events calls.
 * Each call does one piece of work: a stretch of clock, one step, or one stage of ending the
 * program. Steps act through window messages, the input functions or answers queued in the backend
 * for later dialogs. A step that cannot be carried out ends the process with code 2, while a
 * control the user could not reach is only counted. finish, meant for after the program has
 * returned, reports what was left and picks the exit code.
 */
#include "backend/headless/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/strings.h>
#include <platform/utf.h>

#include "backend/headless/dump.h"
#include "backend/headless/headless_backend.h"
#include "user/describe.h"
#include "user/driving.h"

namespace platform::driver {

namespace {

// Combo box messages; the layer's headers do not define them.
constexpr UINT kCbSetCurSel = 0x014E;
constexpr UINT kCbnSelChange = 1;
// The class name Win32 gives its dialog boxes; active_dialog tells dialogs from other top-level
// windows by it.
constexpr const char16_t* kDialogClass = u"#32770";

// `next` is the index of the first step not yet started. on_idle holds a reference into `steps`
// while a step runs, so the vector must not change during a run.
struct Run {
  std::vector<script::Step> steps;
  size_t next = 0;
  // An `advance` in progress: the clock runs to `advance_to`, stopping at
  // each timer on the way.
  bool advancing = false;
  uint64_t advance_to = 0;
  int ending = 0;  // 1: WM_CLOSE sent at the end; 2: WM_QUIT posted too
  int not_done = 0;  // steps aimed at a control the user could not reach
};

// The verb handlers receive only their Step, so those that change the run's own state, such as
// `advance` and `exit`, reach it here.
Run& run() {
  static Run r;
  return r;
}

// Because this never returns, need_target and need_main can promise their callers a window that is
// not null. _Exit runs no destructors or atexit handlers, hence the flush by hand.
[[noreturn]] void stop(const script::Step& s, const std::string& why) {
  std::fprintf(stderr, "script: line %d (%s): %s\n", s.line, s.verb.c_str(), why.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// A step the program did not let happen: said now, and the run ends with
// kScriptNotDone.
void not_done(const script::Step& s, const std::string& why) {
  std::fprintf(stderr, "script: line %d (%s): %s\n", s.line, s.verb.c_str(), why.c_str());
  std::fflush(stderr);
  // The run goes on after this; finish turns a count above zero into kScriptNotDone.
  ++run().not_done;
}

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

// Compares without regard to case, as Win32 does for class names. A failed GetClassNameW gives 0,
// and then the unfilled buffer is not read.
bool is_class(HWND h, const char16_t* name) {
  WCHAR cls[64];
  int n = GetClassNameW(h, cls, 64);
  return n > 0 && lstrcmpiW(cls, name) == 0;
}

// The control with that id among the children of `root`, else among their
// children, depth first.
HWND find_control(HWND root, int id) {
  // GetDlgItem sees direct children only, so an id used both here and in a nested window means the
  // outer control. Visibility plays no part: control() judges afterwards whether the match can be
  // reached.
  if (HWND c = GetDlgItem(root, id)) return c;
  for (HWND c = GetWindow(root, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (HWND f = find_control(c, id)) return f;
  return nullptr;
}

HWND need_target(const script::Step& s) {
  HWND t = target_window();
  if (!t) stop(s, "no window is open");
  return t;
}

// The control a step names (its first value). Null when a user could not
// reach it, hidden or disabled (itself or a parent below the window).
HWND control(const script::Step& s) {
  HWND target = need_target(s);
  int id = static_cast<int>(s.values[0]);
  HWND c = find_control(target, id);
  // An unknown id ends the run as a mistake in the script, unlike a control that exists but is out
  // of reach.
  if (!c) stop(s, "no control with id " + std::to_string(id));
  // Climbs from the control and stops before the target, whose own state is not examined. The
  // visible bit is read window by window, so the message can tell a hidden control from one in a
  // hidden parent.
  for (HWND h = c; h && h != target; h = GetParent(h)) {
    const char* why = !(style_of(h) & WS_VISIBLE) ? "hidden" : !IsWindowEnabled(h) ? "disabled" : nullptr;
    if (why) {
      not_done(s, "control " + std::to_string(id) + (h == c ? " is " : " is in a window that is ") + why +
                      "; the step did nothing");
      return nullptr;
    }
  }
  return c;
}

HWND need_main(const script::Step& s) {
  HWND m = main_window();
  if (!m) stop(s, "the program has no main window");
  return m;
}

// Builds WM_COMMAND as a control would: id in the low word, code in the high word, handle in
// lParam. Id 1001 with code 1 gives 1 * 65536 + 1001 = 66537. It is posted, so the program handles
// it after the step has returned.
void notify_parent(HWND c, UINT code) {
  if (HWND parent = GetParent(c))
    PostMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(c), code), reinterpret_cast<LPARAM>(c));
}

void press(UINT vk, bool down) { input::key(vk, down); }

void write_file(const script::Step& s, const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  // A failed open already leaves the stream in error, so this one check after the write catches
  // that too.
  if (!f) stop(s, "cannot write " + path);
}

using K = HeadlessBackend::AnswerKind;

// Puts an answer aside for a dialog still to come. take_answer looks only at what is queued when
// the dialog opens, so this step must run before the one that opens it. The script line goes along
// for fault messages and for finish.
void queue(const script::Step& s, K kind) {
  bool path = kind == K::open_file || kind == K::save_file || kind == K::folder;
  // `cancel` has no words and a path lies in args, so values[0] may be read only for the kinds
  // that carry a number.
  uint32_t value = kind == K::cancel || path ? 0 : static_cast<uint32_t>(s.values[0]);
  headless_backend()->queue_answer({kind, path ? to_utf16(s.args[0]) : u"", value, s.line});
}

void click(const script::Step& s, input::Button b, bool dbl) {
  // Looked up once, so that all events of a double click go to the same window even if the active
  // dialog changes meanwhile.
  HWND top = need_target(s);
  POINT p{static_cast<LONG>(s.values[0]), static_cast<LONG>(s.values[1])};
  input::mouse_move(top, p);
  input::mouse_button(top, p, b, true);
  input::mouse_button(top, p, b, false);
  // The second press carries the double-click flag, giving the Win32 order down, up, double-click,
  // up.
  if (dbl) {
    input::mouse_button(top, p, b, true, true);
    input::mouse_button(top, p, b, false);
  }
}

void check_step(const script::Step& s) {
  HWND c = control(s);
  if (!c) return;
  bool on = s.values[1] == 1;
  if (on && is_class(c, u"Button") && (style_of(c) & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
    // Its group follows only a click.
    PostMessageW(c, BM_CLICK, 0, 0);
  } else {
    // Sent, while the notification is posted: the new state is in place when the program handles
    // BN_CLICKED. In Win32, BM_SETCHECK does not notify the parent itself.
    SendMessageW(c, BM_SETCHECK, on ? 1 : 0, 0);
    notify_parent(c, BN_CLICKED);
  }
}

// Sets the selection by message and then notifies the parent where the control would not, since
// LB_SETCURSEL and CB_SETCURSEL are silent in Win32. A control that is neither list box nor combo
// box is treated as a list view.
void select_step(const script::Step& s) {
  HWND c = control(s);
  if (!c) return;
  WPARAM index = static_cast<WPARAM>(s.values[1]);
  if (is_class(c, u"ListBox")) {
    SendMessageW(c, LB_SETCURSEL, index, 0);
    notify_parent(c, LBN_SELCHANGE);
  } else if (is_class(c, u"ComboBox")) {
    SendMessageW(c, kCbSetCurSel, index, 0);
    notify_parent(c, kCbnSelChange);
  } else {
    // A list view notifies LVN_ITEMCHANGED itself.
    LVITEMW item{};
    // The message changes only the bits named in stateMask, so both fields get the same flags.
    item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
    SendMessageW(c, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
  }
}

void key_step(const script::Step& s) {
  // The modifiers, then the key.
  for (size_t i = 0; i < s.values.size(); ++i) press(static_cast<UINT>(s.values[i]), true);
  // Releases in reverse, as fingers leave a chord: three keys go down as 0, 1, 2 and come up as 2,
  // 1, 0. The test precedes the decrement, so the unsigned index ends the loop at 0 without
  // wrapping into it.
  for (size_t i = s.values.size(); i-- > 0;) press(static_cast<UINT>(s.values[i]), false);
}

// Goes to the main window even while a dialog is active, unlike the mouse steps. The window must
// have WS_EX_ACCEPTFILES, the style DragAcceptFiles sets.
void drop_step(const script::Step& s) {
  HWND m = need_main(s);
  if (!(GetWindowLongW(m, GWL_EXSTYLE) & WS_EX_ACCEPTFILES)) stop(s, "the main window takes no files");
  std::vector<std::u16string> paths;
  for (auto& a : s.args) paths.push_back(to_utf16(a));
  input::drop_files(m, {0, 0}, paths);
}

void tray_step(const script::Step& s) {
  HeadlessBackend* b = headless_backend();
  if (b->tray_icons().empty()) stop(s, "the program has no notification-area icon");
  // The step cannot name an icon; it addresses the first in the backend's map.
  input::tray_event(b->tray_icons().begin()->second, static_cast<UINT>(s.values[0]));
}

void display_modes_step(const script::Step& s) {
  std::vector<DisplayMode> modes;
  // Five values make one mode: width, height, bits per pixel, refresh rate and a flag. Ten values
  // give groups at 0 and 5; an incomplete group at the end would be left out.
  for (size_t i = 0; i + 4 < s.values.size(); i += 5)
    modes.push_back({static_cast<int>(s.values[i]), static_cast<int>(s.values[i + 1]),
                     static_cast<int>(s.values[i + 2]), static_cast<int>(s.values[i + 3]), s.values[i + 4] != 0});
  headless_backend()->set_display_modes(std::move(modes));
}

void wait_file_step(const script::Step& s) {
  // Real time, for a test that runs a second process beside this one.
  struct stat st;
  // Counts sleeps of 10 ms, so 2000 of them make the 20 s limit. The message loop stands still and
  // the backend's clock is not advanced meanwhile.
  int waited_ms = 0;
  for (; stat(s.args[0].c_str(), &st) != 0 && waited_ms < 20000; waited_ms += 10) usleep(10000);
  if (waited_ms >= 20000) stop(s, s.args[0] + " did not appear within 20 s");
}

// Every verb once: its name, its words (script.h) and what it does.
const script::Verb kVerbs[] = {
    {"open-file", "p", [](const script::Step& s) { queue(s, K::open_file); }},
    {"save-file", "p", [](const script::Step& s) { queue(s, K::save_file); }},
    {"folder", "p", [](const script::Step& s) { queue(s, K::folder); }},
    {"color", "c", [](const script::Step& s) { queue(s, K::color); }},
    {"cancel", "", [](const script::Step& s) { queue(s, K::cancel); }},
    {"messagebox", "b", [](const script::Step& s) { queue(s, K::message_box); }},
    {"menu", "n", [](const script::Step& s) { queue(s, K::menu); }},
    {"command", "n",
     [](const script::Step& s) {
       // Posted, not sent: the handler runs from the program's loop once this step has returned,
       // not nested inside on_idle.
       PostMessageW(need_target(s), WM_COMMAND, MAKEWPARAM(s.values[0], 0), 0);
     }},
    {"button", "n",
     [](const script::Step& s) {
       if (HWND c = control(s)) PostMessageW(c, BM_CLICK, 0, 0);
     }},
    {"type", "nt",
     [](const script::Step& s) {
       // As typing ends: the control holds the text; an edit control tells its
       // parent EN_CHANGE itself.
       std::u16string text = to_utf16(s.rest);
       // Must be sent, because the pointer refers to a local string that is gone when the step
       // returns.
       if (HWND c = control(s)) SendMessageW(c, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
     }},
    {"check", "nf", check_step},
    {"select", "nu", select_step},
    {"key", "k", key_step},
    {"keydown", "K", [](const script::Step& s) { press(static_cast<UINT>(s.values[0]), true); }},
    {"keyup", "K", [](const script::Step& s) { press(static_cast<UINT>(s.values[0]), false); }},
    {"click", "nn", [](const script::Step& s) { click(s, input::Button::left, false); }},
    {"rclick", "nn", [](const script::Step& s) { click(s, input::Button::right, false); }},
    {"dblclick", "nn", [](const script::Step& s) { click(s, input::Button::left, true); }},
    {"move", "nn",
     [](const script::Step& s) {
       input::mouse_move(need_target(s), {static_cast<LONG>(s.values[0]), static_cast<LONG>(s.values[1])});
     }},
    {"wheel", "n",
     [](const script::Step& s) {
       HWND m = need_target(s);
       // The wheel turns wherever the pointer was left, converted to the target's client
       // coordinates. WHEEL_DELTA is 120, so 3 notches give 360 and -1 gives -120.
       POINT c;
       GetCursorPos(&c);
       ScreenToClient(m, &c);
       input::wheel(m, c, static_cast<int>(s.values[0]) * WHEEL_DELTA);
     }},
    {"drop", "p+", drop_step},
    {"tray", "m", tray_step},
    {"display-modes", "d+", display_modes_step},
    {"advance", "u",
     [](const script::Step& s) {
       // Only notes the end time; the following on_idle calls move the clock, and no further step
       // starts until they are done.
       run().advancing = true;
       run().advance_to = headless_backend()->now_ms() + static_cast<uint64_t>(s.values[0]);
     }},
    // Steps run only when the loop is idle anyway.
    {"idle", "", [](const script::Step&) {}},
    {"wait-file", "p", wait_file_step},
    {"screenshot", "p",
     [](const script::Step& s) {
       if (!user::write_client_png(need_target(s), s.args[0])) stop(s, "cannot write " + s.args[0]);
     }},
    {"dump", "p", [](const script::Step& s) { write_file(s, s.args[0], dump_text()); }},
    {"exit", "", [](const script::Step&) { run().next = run().steps.size(); }},
};

// One piece of work each time the loop is idle; false when nothing is left.
bool on_idle() {
  // True makes wait_events report that something happened.
  Run& r = run();
  HeadlessBackend* b = headless_backend();
  if (r.advancing) {
    uint64_t due;
    // Stops at each timer so the program can handle it at its own time: from 1000 to 1250 with a
    // 100 ms timer, the clock goes to 1100, 1200, then 1250. The test against now_ms also keeps
    // the unsigned difference from wrapping.
    if (user::next_timer_due(&due) && due <= r.advance_to && due > b->now_ms()) {
      b->advance(due - b->now_ms());
      return true;
    }
    // Nothing remains to add when the last timer fell exactly on the end, or for `advance 0`.
    if (b->now_ms() < r.advance_to) b->advance(r.advance_to - b->now_ms());
    r.advancing = false;
    return true;
  }
  if (r.next < r.steps.size()) {
    // `next` moves on before the step runs, so a nested message loop would continue with the
    // following step, and the end set by `exit` is not overwritten.
    const script::Step& s = r.steps[r.next++];
    // A step finds its windows with the public calls, as a program would; the
    // last error of the program's own calls stays as it was.
    DWORD error = GetLastError();
    s.def->run(s);
    SetLastError(error);
    return true;
  }
  if (r.ending == 0) {
    // The end comes in stages: WM_CLOSE to the target, then, if the loop falls idle again,
    // WM_QUIT, then false. Without any window the first stage falls straight through to the
    // second.
    r.ending = 1;
    if (HWND t = target_window()) {
      PostMessageW(t, WM_CLOSE, 0, 0);
      return true;
    }
  }
  if (r.ending == 1) {
    r.ending = 2;
    std::fprintf(stderr, "script: the program still runs after the end of the script; quitting\n");
    PostQuitMessage(0);
    return true;
  }
  return false;
}

}  // namespace

HWND main_window() { return user::main_window(); }

HWND active_dialog() {
  // The active window wins if it is a dialog. Otherwise the top-level windows are walked from the
  // last sibling to the first, and the first visible dialog met is taken.
  if (HWND a = GetActiveWindow(); a && is_class(a, kDialogClass)) return a;
  HWND first = GetWindow(GetDesktopWindow(), GW_CHILD);
  for (HWND t = first ? GetWindow(first, GW_HWNDLAST) : nullptr; t; t = GetWindow(t, GW_HWNDPREV))
    if (is_class(t, kDialogClass) && IsWindowVisible(t)) return t;
  return nullptr;
}

// An open dialog takes precedence, so steps reach the main window only when no dialog is found.
// Null when there is neither.
HWND target_window() {
  HWND d = active_dialog();
  return d ? d : main_window();
}

// Replaces all state of an earlier run, so tests can call it repeatedly. With another backend the
// steps are stored but nothing runs them.
void start(std::vector<script::Step> steps) {
  run() = Run{};
  run().steps = std::move(steps);
  if (HeadlessBackend* b = headless_backend()) b->set_idle_handler(on_idle);
}

bool start_from_environment(std::string* error) {
  std::vector<script::Step> steps;
  const char* path = std::getenv("PLATFORM_SCRIPT");
  // An unset or empty variable leaves the script empty, so the first idle moment already starts
  // closing the program.
  if (path && *path) {
    std::ifstream f(path, std::ios::binary);
    if (!f) {
      *error = std::string("cannot read ") + path;
      return false;
    }
    std::stringstream text;
    text << f.rdbuf();
    if (!script::parse(text.str(), &steps, error)) {
      *error = std::string(path) + ": " + *error;
      return false;
    }
  }
  // Reached only after a successful parse; on failure the previous run and idle handler stay
  // untouched.
  start(std::move(steps));
  return true;
}

// Steps that never ran are reported but do not alter the exit code; leftover answers and
// unreachable controls do. Steps skipped by `exit` are not reported, since it moved `next` to the
// end.
int finish(int exit_code) {
  Run& r = run();
  for (size_t i = r.next; i < r.steps.size(); ++i)
    std::fprintf(stderr, "script: line %d (%s) did not run: the program ended\n", r.steps[i].line,
                 r.steps[i].verb.c_str());
  int not_done = r.not_done;
  if (HeadlessBackend* b = headless_backend()) {
    for (const HeadlessBackend::Answer& a : b->answers()) {
      // An answer keeps only its line number, so the verb is looked up among the steps; "?" stays
      // when no step has that line.
      const char* verb = "?";
      for (const script::Step& s : r.steps)
        if (s.line == a.line) verb = s.verb.c_str();
      std::fprintf(stderr, "script: line %d (%s): no dialog took this answer\n", a.line, verb);
      ++not_done;
    }
  }
  std::fflush(stderr);
  return not_done ? kScriptNotDone : exit_code;
}

}  // namespace platform::driver

namespace platform::script {

// Defined here because kVerbs lies in this file's unnamed namespace. The match is exact, and the
// pointer stays valid for the whole program because the table is static.
const Verb* find_verb(const std::string& name) {
  for (const Verb& v : driver::kVerbs)
    if (name == v.name) return &v;
  return nullptr;
}

}  // namespace platform::script
