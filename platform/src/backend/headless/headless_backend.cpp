/*
 * Implements the backend without a display. Surfaces, tray icons, the display mode and the
 * switches are plain records that the calls update. Dialogs, menus and message boxes show nothing:
 * they take an answer queued beforehand by the script driver and log the outcome in events_ or
 * boxes_, which dump_text prints. An answer that does not fit goes to fault, which ends the
 * process unless a handler is installed. When the program waits for events, wait_events passes
 * control to the idle handler, through which the driver runs its steps.
 */
#include "backend/headless/headless_backend.h"

#include <cstdio>
#include <cstdlib>

#include <platform/user.h>
#include <platform/utf.h>

#include "user/message_box_buttons.h"

namespace platform {
namespace {

// The names equal the script's verbs, so a fault message quotes the word the script used.
const char* kind_name(HeadlessBackend::AnswerKind k) {
  using K = HeadlessBackend::AnswerKind;
  switch (k) {
    case K::open_file: return "open-file";
    case K::save_file: return "save-file";
    case K::folder: return "folder";
    case K::color: return "color";
    case K::cancel: return "cancel";
    case K::message_box: return "messagebox";
    case K::menu: return "menu";
  }
  return "?";
}

// "WxH" -> size; false when malformed.
bool parse_size(const char* s, int* w, int* h) {
  // The outputs may be written even when this returns false, so callers parse into temporaries.
  // Text after the second number is ignored.
  return s && std::sscanf(s, "%dx%d", w, h) == 2 && *w > 0 && *h > 0;
}

}  // namespace

HeadlessBackend::HeadlessBackend() {
  // Width, height, bits per pixel, refresh rate; the environment can change only the size.
  mode_ = {1024, 768, 32, 60};
  int w, h;
  if (const char* s = std::getenv("PLATFORM_SCREEN"); s && *s) {
    if (parse_size(s, &w, &h))
      mode_.width = w, mode_.height = h;
    else
      std::fprintf(stderr, "platform: PLATFORM_SCREEN='%s' is not WxH; using 1024x768\n", s);
  }
  if (const char* s = std::getenv("PLATFORM_WORKAREA"); s && *s) {
    int x, y;
    // Turns a size into edges: "0,24,1024,744" becomes the rectangle 0, 24, 1024, 768. The origin
    // may be negative, the size must be positive.
    if (std::sscanf(s, "%d,%d,%d,%d", &x, &y, &w, &h) == 4 && w > 0 && h > 0)
      work_area_ = RECT{x, y, x + w, y + h};
    else
      std::fprintf(stderr, "platform: PLATFORM_WORKAREA='%s' is not x,y,w,h; ignored\n", s);
  }
  if (const char* s = std::getenv("PLATFORM_FOREIGN_WINDOW"); s && *s) {
    unsigned long long id = 0;
    // An id of 0 is refused because foreign_window takes it to mean that no such window is set.
    if (std::sscanf(s, "%llu:%dx%d", &id, &w, &h) == 3 && id && w > 0 && h > 0) {
      foreign_id_ = static_cast<uintptr_t>(id);
      foreign_size_ = {w, h};
    } else {
      std::fprintf(stderr, "platform: PLATFORM_FOREIGN_WINDOW='%s' is not ID:WxH; ignored\n", s);
    }
  }
  static const int sizes[][2] = {{640, 480}, {800, 600}, {1024, 768}, {1280, 1024}};
  for (int bpp : {16, 32})
    for (auto& s : sizes) modes_.push_back({s[0], s[1], bpp, 60});
  // The starting mode must be in the list, or change_display_mode would refuse a switch back to
  // it. 1024x768 is already there; 1920x1080 becomes a ninth entry. The rate need not be compared,
  // as it is 60 throughout.
  bool listed = false;
  for (auto& m : modes_)
    listed |= m.width == mode_.width && m.height == mode_.height && m.bits_per_pixel == 32;
  if (!listed) modes_.push_back(mode_);
}

// With a handler installed this returns, so callers must go on to a harmless result of their own,
// such as no answer or menu id 0.
void HeadlessBackend::fault(const std::string& message) {
  if (fault_) {
    fault_(message);
    return;
  }
  std::fprintf(stderr, "headless: %s\n", message.c_str());
  std::fflush(stderr);
  std::_Exit(2);
}

// Without a set work area it is the whole screen, and so follows each change of mode_.
RECT HeadlessBackend::work_area() {
  if (work_area_) return *work_area_;
  return {0, 0, mode_.width, mode_.height};
}

bool HeadlessBackend::foreign_window(uintptr_t id, RECT* client) {
  if (!foreign_id_ || id != foreign_id_) return false;
  // `client` may be null when the caller asks only whether the window exists.
  if (client) *client = {0, 0, foreign_size_.cx, foreign_size_.cy};
  return true;
}

bool HeadlessBackend::surface_create(HWND h, const SurfaceInfo& info) {
  surfaces_[h] = SurfaceRecord{info};
  // A surface inside another program's window is not published; surface_set_title keeps to the
  // same rule.
  if (!info.foreign_parent) shared_.publish(h, info.class_name, info.title);
  return true;
}
void HeadlessBackend::surface_destroy(HWND h) {
  surfaces_.erase(h);
  shared_.withdraw(h);
}
// This and the setters below look the handle up with find and ignore an unknown one; surfaces_[h]
// would create a record for it.
void HeadlessBackend::surface_set_rect(HWND h, const RECT& outer, const RECT& client) {
  auto it = surfaces_.find(h);
  if (it != surfaces_.end()) it->second.info.outer = outer, it->second.info.client = client;
}
void HeadlessBackend::surface_show(HWND h, ShowState s) {
  auto it = surfaces_.find(h);
  if (it != surfaces_.end()) it->second.show = s;
}
void HeadlessBackend::surface_set_title(HWND h, const std::u16string& t) {
  auto it = surfaces_.find(h);
  if (it == surfaces_.end()) return;
  it->second.info.title = t;
  // The published entry includes the title, so it has to be published again.
  if (!it->second.info.foreign_parent) shared_.publish(h, it->second.info.class_name, t);
}
void HeadlessBackend::surface_set_icon(HWND h, HICON big, HICON small) {
  auto it = surfaces_.find(h);
  if (it != surfaces_.end()) it->second.icon_big = big, it->second.icon_small = small;
}
void HeadlessBackend::surface_set_fullscreen(HWND h, bool f) {
  auto it = surfaces_.find(h);
  if (it != surfaces_.end()) it->second.fullscreen = f;
}

std::optional<HeadlessBackend::Answer> HeadlessBackend::take_answer(AnswerKind kind,
                                                                    const char* what) {
  // Answers for message boxes and menus are separate from the dialogs' queue
  // order only in that a dialog never consumes them and vice versa.
  auto is_for = [&](const Answer& a) {
    if (kind == AnswerKind::message_box || kind == AnswerKind::menu) return a.kind == kind;
    return a.kind != AnswerKind::message_box && a.kind != AnswerKind::menu;
  };
  // Takes the oldest answer of the matching group. With messagebox, open-file, cancel queued, an
  // open-file dialog passes over the first and takes the second; the next dialog takes the cancel.
  for (auto it = answers_.begin(); it != answers_.end(); ++it) {
    if (!is_for(*it)) continue;
    // Copied first, because erase invalidates the iterator. The answer is used up even if its kind
    // turns out wrong below.
    Answer a = *it;
    answers_.erase(it);
    // `cancel` suits every file, folder or colour dialog. Message boxes and menus do not get this
    // far with it, as is_for has filtered it out.
    if (a.kind != kind && a.kind != AnswerKind::cancel) {
      fault("line " + std::to_string(a.line) + ": '" + kind_name(a.kind) +
            "' was queued, but the program opened a " + what);
      return std::nullopt;
    }
    return a;
  }
  return std::nullopt;
}

UINT HeadlessBackend::track_popup_menu(HWND, const MenuInfo& menu, POINT, UINT) {
  auto a = take_answer(AnswerKind::menu, "pop-up menu");
  // With nothing queued the menu counts as dismissed, and 0 says that no command was chosen.
  if (!a) {
    events_.push_back("menu -> dismissed");
    return 0;
  }
  // The chosen id must be an enabled command of the menu.
  std::function<const MenuItemInfo*(const std::vector<MenuItemInfo>&)> find =
      [&](const std::vector<MenuItemInfo>& items) -> const MenuItemInfo* {
    // Searches depth first through the submenus; the std::function lets the lambda call itself.
    // Separators and entries that open a submenu cannot be chosen, even if their id matches.
    for (auto& i : items) {
      if (!i.separator && !i.popup && i.items.empty() && i.id == a->value) return &i;
      if (auto f = find(i.items)) return f;
    }
    return nullptr;
  };
  const MenuItemInfo* item = find(menu.items);
  if (!item || item->grayed) {
    fault("line " + std::to_string(a->line) + ": menu " + std::to_string(a->value) +
          (item ? " is greyed in" : " is not an item of") + " the pop-up menu");
    return 0;
  }
  events_.push_back("menu -> " + std::to_string(a->value));
  return a->value;
}

std::optional<std::u16string> HeadlessBackend::open_file_dialog(const FileDialogRequest& r) {
  auto a = take_answer(AnswerKind::open_file, "open-file dialog");
  std::string from = " (proposed '" + to_utf8(r.initial) + "')";
  // A missing answer and an explicit cancel give the program the same result. The proposed name is
  // logged in either case, so a dump shows what the program suggested.
  if (!a || a->kind == AnswerKind::cancel) {
    events_.push_back("open-file" + from + " -> cancel");
    return std::nullopt;
  }
  events_.push_back("open-file" + from + " -> " + to_utf8(a->text));
  return a->text;
}

std::optional<std::u16string> HeadlessBackend::save_file_dialog(const FileDialogRequest& r) {
  auto a = take_answer(AnswerKind::save_file, "save-file dialog");
  std::string from = " (proposed '" + to_utf8(r.initial) + "')";
  if (!a || a->kind == AnswerKind::cancel) {
    events_.push_back("save-file" + from + " -> cancel");
    return std::nullopt;
  }
  events_.push_back("save-file" + from + " -> " + to_utf8(a->text));
  return a->text;
}

std::optional<std::u16string> HeadlessBackend::folder_dialog(const FolderDialogRequest&) {
  auto a = take_answer(AnswerKind::folder, "folder dialog");
  if (!a || a->kind == AnswerKind::cancel) {
    events_.push_back("folder -> cancel");
    return std::nullopt;
  }
  events_.push_back("folder -> " + to_utf8(a->text));
  return a->text;
}

std::optional<COLORREF> HeadlessBackend::color_dialog(ColorDialogRequest& r) {
  auto a = take_answer(AnswerKind::color, "colour dialog");
  char initial[16];
  // Logs the low 24 bits of the COLORREF, whose lowest byte is red: pure red appears as 0x0000FF.
  std::snprintf(initial, sizeof initial, "0x%06X", r.initial & 0xFFFFFFu);
  if (!a || a->kind == AnswerKind::cancel) {
    events_.push_back(std::string("color (proposed ") + initial + ") -> cancel");
    return std::nullopt;
  }
  char chosen[16];
  std::snprintf(chosen, sizeof chosen, "0x%06X", a->value & 0xFFFFFFu);
  events_.push_back(std::string("color (proposed ") + initial + ") -> " + chosen);
  return static_cast<COLORREF>(a->value);
}

int HeadlessBackend::message_box(HWND owner, const std::u16string& text,
                                 const std::u16string& caption, UINT style) {
  // The base class supplies the answer for a box the script says nothing about. It also stands
  // when fault returns after an unfitting answer.
  int answer = Backend::message_box(owner, text, caption, style);
  if (auto a = take_answer(AnswerKind::message_box, "message box")) {
    // Only a button the box has can end it.
    int v = static_cast<int>(a->value);
    // An MB_OK box has only IDOK (1), so a queued 6 (IDYES) is a fault.
    bool has = message_box_buttons(style).has(v);
    if (!has)
      fault("line " + std::to_string(a->line) + ": the message box '" + to_utf8(text) +
            "' has no button " + std::to_string(v));
    else
      answer = v;
  }
  boxes_.push_back({caption, text, style, answer});
  return answer;
}

void HeadlessBackend::beep(UINT type) { events_.push_back("beep " + std::to_string(type)); }

// An icon is identified by window and id together. Adding an existing pair fails, as does
// modifying or deleting an unknown one; tray_modify replaces the whole record.
bool HeadlessBackend::tray_add(const TrayIcon& t) {
  auto key = std::make_pair(t.hwnd, t.id);
  if (tray_.count(key)) return false;
  tray_[key] = t;
  return true;
}
bool HeadlessBackend::tray_modify(const TrayIcon& t) {
  auto it = tray_.find({t.hwnd, t.id});
  if (it == tray_.end()) return false;
  it->second = t;
  return true;
}
bool HeadlessBackend::tray_delete(HWND h, UINT id) { return tray_.erase({h, id}) != 0; }

DisplayChange HeadlessBackend::change_display_mode(const DisplayMode* m, bool persist,
                                                   bool test_only) {
  if (!m) {
    if (!test_only) events_.push_back("display-mode reset");
    return DisplayChange::ok;
  }
  for (auto& known : modes_) {
    // All four values must match a listed mode; there is no nearest match, and anything else is
    // bad_mode.
    if (known.width == m->width && known.height == m->height &&
        known.bits_per_pixel == m->bits_per_pixel && known.refresh_hz == m->refresh_hz) {
      // A test must leave the mode, the work area and the event log unchanged.
      if (test_only) return DisplayChange::ok;
      mode_ = known;
      // The work area was given for the old screen size; without it work_area() returns the whole
      // new screen.
      work_area_.reset();
      events_.push_back("display-mode " + std::to_string(m->width) + "x" +
                        std::to_string(m->height) + "x" + std::to_string(m->bits_per_pixel) +
                        "@" + std::to_string(m->refresh_hz) + (persist ? " persist" : ""));
      return DisplayChange::ok;
    }
  }
  return DisplayChange::bad_mode;
}

// The switches only set a member and log an event, and start_screen_saver only logs. They return
// true because nothing here can fail.
bool HeadlessBackend::set_screen_saver_active(bool v) {
  screen_saver_active_ = v;
  events_.push_back(std::string("screen-saver-active ") + (v ? "1" : "0"));
  return true;
}
bool HeadlessBackend::start_screen_saver() {
  events_.push_back("screen-saver started");
  return true;
}
bool HeadlessBackend::set_monitor_power_off_active(bool v) {
  power_off_active_ = v;
  events_.push_back(std::string("power-off-active ") + (v ? "1" : "0"));
  return true;
}
bool HeadlessBackend::set_monitor_power(int state) {
  events_.push_back("monitor-power " + std::to_string(state));
  return true;
}

// Ignores the timeout and does not sleep itself. Without an idle handler it returns false at once.
bool HeadlessBackend::wait_events(DWORD) { return idle_ ? idle_() : false; }

std::unique_ptr<Backend> create_headless_backend() { return std::make_unique<HeadlessBackend>(); }

// Null when another backend is in use, so callers outside a running script must check. The step
// handlers need not, because on_idle is installed only on this backend.
HeadlessBackend* headless_backend() { return dynamic_cast<HeadlessBackend*>(&backend()); }

}  // namespace platform
