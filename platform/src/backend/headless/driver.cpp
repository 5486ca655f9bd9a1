#include "backend/headless/driver.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/utf.h>

#include "backend/headless/dump.h"
#include "backend/headless/headless_backend.h"
#include "user/user_state.h"

namespace platform::driver {

namespace {

// Combo box messages; the layer's headers do not define them.
constexpr UINT kCbSetCurSel = 0x014E;
constexpr UINT kCbnSelChange = 1;

struct Run {
  std::vector<script::Step> steps;
  size_t next = 0;
  // An `advance` in progress: the clock runs to `advance_to`, stopping at
  // each timer on the way.
  bool advancing = false;
  uint64_t advance_to = 0;
  int ending = 0;  // 1: WM_CLOSE sent at the end; 2: WM_QUIT posted too
};

Run& run() {
  static Run r;
  return r;
}

[[noreturn]] void stop(const script::Step& s, const std::string& why) {
  std::fprintf(stderr, "script: line %d (%s): %s\n", s.line, s.verb.c_str(), why.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

long num(const std::string& s) { return std::strtol(s.c_str(), nullptr, 0); }

HWND find_control(HWND root, int id) {
  user::Window* w = user::get(root);
  if (!w) return nullptr;
  for (HWND c : w->children) {
    user::Window* cw = user::get(c);
    if (cw && static_cast<int>(cw->id) == id) return c;
  }
  for (HWND c : w->children)
    if (HWND f = find_control(c, id)) return f;
  return nullptr;
}

HWND control(const script::Step& s, int id) {
  HWND target = target_window();
  if (!target) stop(s, "no window is open");
  HWND c = find_control(target, id);
  if (!c) stop(s, "no control with id " + std::to_string(id));
  return c;
}

HWND need_main(const script::Step& s) {
  HWND m = main_window();
  if (!m) stop(s, "the program has no main window");
  return m;
}

HWND need_target(const script::Step& s) {
  HWND t = target_window();
  if (!t) stop(s, "no window is open");
  return t;
}

void notify_parent(HWND c, UINT code) {
  user::Window* w = user::get(c);
  if (!w || !w->parent) return;
  PostMessageW(w->parent, WM_COMMAND, MAKEWPARAM(w->id, code), reinterpret_cast<LPARAM>(c));
}

void press(UINT vk, bool down) { input::key(vk, down); }

void click(HWND top, POINT p, input::Button b, bool dbl) {
  input::mouse_move(top, p);
  input::mouse_button(top, p, b, true);
  input::mouse_button(top, p, b, false);
  if (dbl) {
    input::mouse_button(top, p, b, true, true);
    input::mouse_button(top, p, b, false);
  }
}

void write_file(const script::Step& s, const std::string& path, const std::string& text) {
  std::ofstream f(path, std::ios::binary);
  f << text;
  if (!f) stop(s, "cannot write " + path);
}

void execute(const script::Step& s) {
  HeadlessBackend* b = headless_backend();
  using K = HeadlessBackend::AnswerKind;
  const std::string& v = s.verb;
  if (v == "open-file") {
    b->queue_answer({K::open_file, to_utf16(s.args[0]), 0, s.line});
  } else if (v == "save-file") {
    b->queue_answer({K::save_file, to_utf16(s.args[0]), 0, s.line});
  } else if (v == "folder") {
    b->queue_answer({K::folder, to_utf16(s.args[0]), 0, s.line});
  } else if (v == "color") {
    b->queue_answer({K::color, u"", static_cast<uint32_t>(num(s.args[0])), s.line});
  } else if (v == "cancel") {
    b->queue_answer({K::cancel, u"", 0, s.line});
  } else if (v == "messagebox") {
    int id = 0;
    script::button_code(s.args[0], &id);
    b->queue_answer({K::message_box, u"", static_cast<uint32_t>(id), s.line});
  } else if (v == "menu") {
    b->queue_answer({K::menu, u"", static_cast<uint32_t>(num(s.args[0])), s.line});
  } else if (v == "command") {
    HWND t = target_window();
    if (!t) stop(s, "no window is open");
    PostMessageW(t, WM_COMMAND, MAKEWPARAM(num(s.args[0]), 0), 0);
  } else if (v == "button") {
    PostMessageW(control(s, static_cast<int>(num(s.args[0]))), BM_CLICK, 0, 0);
  } else if (v == "type") {
    // As typing ends: the control holds the text; an edit control tells its
    // parent EN_CHANGE itself.
    std::u16string text = to_utf16(s.rest);
    SendMessageW(control(s, static_cast<int>(num(s.args[0]))), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(text.c_str()));
  } else if (v == "check") {
    HWND c = control(s, static_cast<int>(num(s.args[0])));
    user::Window* w = user::get(c);
    if (s.args[1] == "1" && user::same_name(w->cls->name, u"Button") &&
        (w->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
      // Its group follows only a click.
      PostMessageW(c, BM_CLICK, 0, 0);
    } else {
      SendMessageW(c, BM_SETCHECK, s.args[1] == "1" ? 1 : 0, 0);
      notify_parent(c, BN_CLICKED);
    }
  } else if (v == "select") {
    HWND c = control(s, static_cast<int>(num(s.args[0])));
    WPARAM index = static_cast<WPARAM>(num(s.args[1]));
    user::Window* w = user::get(c);
    if (user::same_name(w->cls->name, u"ListBox")) {
      SendMessageW(c, LB_SETCURSEL, index, 0);
      notify_parent(c, LBN_SELCHANGE);
    } else if (user::same_name(w->cls->name, u"ComboBox")) {
      SendMessageW(c, kCbSetCurSel, index, 0);
      notify_parent(c, kCbnSelChange);
    } else {
      // A list view notifies LVN_ITEMCHANGED itself.
      LVITEMW item{};
      item.state = item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
      SendMessageW(c, LVM_SETITEMSTATE, index, reinterpret_cast<LPARAM>(&item));
    }
  } else if (v == "key") {
    std::vector<UINT> mods;
    UINT k = 0;
    script::key_chord(s.args[0], &mods, &k);
    for (UINT m : mods) press(m, true);
    press(k, true);
    press(k, false);
    for (auto it = mods.rbegin(); it != mods.rend(); ++it) press(*it, false);
  } else if (v == "keydown" || v == "keyup") {
    std::vector<UINT> mods;
    UINT k = 0;
    script::key_chord(s.args[0], &mods, &k);
    press(k, v == "keydown");
  } else if (v == "click" || v == "rclick" || v == "dblclick") {
    POINT p{static_cast<LONG>(num(s.args[0])), static_cast<LONG>(num(s.args[1]))};
    click(need_target(s), p, v == "rclick" ? input::Button::right : input::Button::left,
          v == "dblclick");
  } else if (v == "move") {
    input::mouse_move(need_target(s), {static_cast<LONG>(num(s.args[0])),
                                     static_cast<LONG>(num(s.args[1]))});
  } else if (v == "wheel") {
    HWND m = need_target(s);
    POINT c = user::state().cursor;
    ScreenToClient(m, &c);
    input::wheel(m, c, static_cast<int>(num(s.args[0])) * WHEEL_DELTA);
  } else if (v == "drop") {
    HWND m = need_main(s);
    if (!(user::get(m)->ex_style & WS_EX_ACCEPTFILES)) stop(s, "the main window takes no files");
    std::vector<std::u16string> paths;
    for (auto& a : s.args) paths.push_back(to_utf16(a));
    input::drop_files(m, {0, 0}, paths);
  } else if (v == "tray") {
    if (b->tray_icons().empty()) stop(s, "the program has no notification-area icon");
    UINT msg = 0;
    script::message_code(s.args[0], &msg);
    input::tray_event(b->tray_icons().begin()->second, msg);
  } else if (v == "advance") {
    auto& r = run();
    r.advancing = true;
    r.advance_to = b->now_ms() + static_cast<uint64_t>(num(s.args[0]));
  } else if (v == "display-modes") {
    std::vector<DisplayMode> modes;
    for (const std::string& a : s.args) {
      DisplayMode m;
      script::display_mode(a, &m.width, &m.height, &m.bits_per_pixel, &m.refresh_hz);
      modes.push_back(m);
    }
    b->set_display_modes(std::move(modes));
  } else if (v == "idle") {
    // Steps run only when the loop is idle; nothing more to do.
  } else if (v == "wait-file") {
    // Real time, for a test that runs a second process beside this one.
    struct stat st;
    int waited_ms = 0;
    for (; stat(s.args[0].c_str(), &st) != 0 && waited_ms < 20000; waited_ms += 10) usleep(10000);
    if (waited_ms >= 20000) stop(s, s.args[0] + " did not appear within 20 s");
  } else if (v == "screenshot") {
    HWND t = target_window();
    if (!t) stop(s, "no window is open");
    if (!write_screenshot(t, s.args[0])) stop(s, "cannot write " + s.args[0]);
  } else if (v == "dump") {
    write_file(s, s.args[0], dump_text());
  } else if (v == "exit") {
    run().next = run().steps.size();
  }
}

// One piece of work each time the loop is idle; false when nothing is left.
bool on_idle() {
  Run& r = run();
  HeadlessBackend* b = headless_backend();
  if (r.advancing) {
    uint64_t due;
    if (user::next_timer_due(&due) && due <= r.advance_to && due > b->now_ms()) {
      b->advance(due - b->now_ms());
      return true;
    }
    if (b->now_ms() < r.advance_to) b->advance(r.advance_to - b->now_ms());
    r.advancing = false;
    return true;
  }
  if (r.next < r.steps.size()) {
    const script::Step& s = r.steps[r.next++];
    execute(s);
    return true;
  }
  if (r.ending == 0) {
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

HWND main_window() {
  auto& st = user::state();
  if (user::get(st.main_window)) return st.main_window;
  for (HWND t : st.top_levels)
    if (user::Window* w = user::get(t); w && !w->destroying && !user::is_dialog_window(t)) return t;
  return nullptr;
}

HWND active_dialog() {
  auto& st = user::state();
  if (user::is_dialog_window(st.active)) return st.active;
  for (auto it = st.top_levels.rbegin(); it != st.top_levels.rend(); ++it)
    if (user::is_dialog_window(*it) && IsWindowVisible(*it)) return *it;
  return nullptr;
}

HWND target_window() {
  HWND d = active_dialog();
  return d ? d : main_window();
}

void start(std::vector<script::Step> steps) {
  run() = Run{};
  run().steps = std::move(steps);
  if (HeadlessBackend* b = headless_backend()) b->set_idle_handler(on_idle);
}

bool start_from_environment(std::string* error) {
  std::vector<script::Step> steps;
  const char* path = std::getenv("PLATFORM_SCRIPT");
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
  start(std::move(steps));
  return true;
}

size_t finish() {
  Run& r = run();
  size_t left = r.steps.size() - std::min(r.next, r.steps.size());
  for (size_t i = r.next; i < r.steps.size(); ++i)
    std::fprintf(stderr, "script: line %d (%s) did not run: the program ended\n", r.steps[i].line,
                 r.steps[i].verb.c_str());
  return left;
}

}  // namespace platform::driver
