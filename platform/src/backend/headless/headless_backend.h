// The in-memory backend: a screen of a set size, answers for the dialogs
// queued ahead (by the test driver's script or by a test), and a record of
// what was shown.
#pragma once

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "backend/backend.h"
#include "backend/headless/shared_desktop.h"

namespace platform {

class HeadlessBackend : public Backend {
 public:
  // The screen is 1024 x 768 unless PLATFORM_SCREEN=WxH says otherwise; the
  // work area is the whole screen unless PLATFORM_WORKAREA=x,y,w,h.
  HeadlessBackend();
  const char* name() const override { return "headless"; }

  // Answers for what the program asks next.
  enum class AnswerKind { open_file, save_file, folder, color, cancel, message_box, menu };
  struct Answer {
    AnswerKind kind;
    std::u16string text;  // path
    uint32_t value = 0;   // colour, button id, menu command
    int line = 0;         // script line, for messages
  };
  void queue_answer(Answer a) { answers_.push_back(std::move(a)); }
  size_t pending_answers() const { return answers_.size(); }
  const std::deque<Answer>& answers() const { return answers_; }

  // What was shown, in order.
  struct MessageBoxRecord {
    std::u16string caption, text;
    UINT style = 0;
    int answer = 0;
  };
  const std::vector<MessageBoxRecord>& message_boxes() const { return boxes_; }
  // One line per common dialog and pop-up menu shown, and per system switch
  // thrown ("open-file -> /a.jpg", "menu -> cancel", "screen-saver started").
  const std::vector<std::string>& events() const { return events_; }
  struct SurfaceRecord {
    SurfaceInfo info;
    ShowState show = ShowState::hidden;
    bool fullscreen = false;
    HICON icon_big = nullptr, icon_small = nullptr;
  };
  const std::map<HWND, SurfaceRecord>& surfaces() const { return surfaces_; }
  const std::map<std::pair<HWND, UINT>, TrayIcon>& tray_icons() const { return tray_; }
  bool cursor_visible() const { return cursor_visible_; }

  // Virtual time: moves only when told to (advance) or by Sleep.
  uint64_t now_ms() override { return clock_ms_; }
  void advance(uint64_t ms) { clock_ms_ += ms; }
  void sleep_ms(DWORD ms) override { clock_ms_ += ms; }

  // What runs when the layer waits with nothing to do (the test driver's
  // script); returns false when there is nothing more to run.
  void set_idle_handler(std::function<bool()> h) { idle_ = std::move(h); }
  // A script mismatch (a dialog answered with the wrong kind): the driver
  // stops the run; tests may catch it instead.
  void set_fault_handler(std::function<void(const std::string&)> h) { fault_ = std::move(h); }
  void fault(const std::string& message);

  bool surface_create(HWND, const SurfaceInfo&) override;
  void surface_destroy(HWND) override;
  void surface_set_rect(HWND, const RECT&, const RECT&) override;
  void surface_show(HWND, ShowState) override;
  void surface_set_title(HWND, const std::u16string&) override;
  void surface_set_icon(HWND, HICON, HICON) override;
  void surface_set_fullscreen(HWND, bool) override;
  void set_cursor_visible(bool v) override { cursor_visible_ = v; }

  UINT track_popup_menu(HWND, const MenuInfo&, POINT, UINT) override;
  std::optional<std::u16string> open_file_dialog(const FileDialogRequest&) override;
  std::optional<std::u16string> save_file_dialog(const FileDialogRequest&) override;
  std::optional<std::u16string> folder_dialog(const FolderDialogRequest&) override;
  std::optional<COLORREF> color_dialog(ColorDialogRequest&) override;
  int message_box(HWND, const std::u16string&, const std::u16string&, UINT) override;
  void beep(UINT type) override;

  bool tray_add(const TrayIcon&) override;
  bool tray_modify(const TrayIcon&) override;
  bool tray_delete(HWND, UINT) override;

  SIZE screen_size() override { return {mode_.width, mode_.height}; }
  RECT work_area() override;
  int bits_per_pixel() override { return mode_.bits_per_pixel; }
  int refresh_rate() override { return mode_.refresh_hz; }
  std::vector<DisplayMode> display_modes() override { return modes_; }
  // The modes the display offers from now on (the monitor changed); the
  // current mode stays as it is.
  void set_display_modes(std::vector<DisplayMode> modes) { modes_ = std::move(modes); }
  DisplayMode current_display_mode() override { return mode_; }
  DisplayChange change_display_mode(const DisplayMode*, bool persist, bool test_only) override;

  bool screen_saver_active() override { return screen_saver_active_; }
  bool set_screen_saver_active(bool v) override;
  bool start_screen_saver() override;
  bool has_monitor_power() override { return true; }
  bool monitor_power_off_active() override { return power_off_active_; }
  bool set_monitor_power_off_active(bool v) override;
  bool set_monitor_power(int state) override;

  bool wait_events(DWORD timeout_ms) override;
  bool shows_pixels() const override { return false; }

  // Another program's window, as PLATFORM_FOREIGN_WINDOW=ID:WxH (ID decimal)
  // names one: a screen saver's preview parent.
  bool foreign_window(uintptr_t id, RECT* client) override;
  // Top-level windows of the processes sharing PLATFORM_HEADLESS_DESKTOP.
  uintptr_t find_other_window(const char16_t* class_name, const char16_t* title) override {
    return shared_.find(class_name, title);
  }

 private:
  // The next answer if it is of `kind` (or a cancel); a different kind is a
  // fault.
  std::optional<Answer> take_answer(AnswerKind kind, const char* what);

  std::deque<Answer> answers_;
  std::vector<MessageBoxRecord> boxes_;
  std::vector<std::string> events_;
  std::map<HWND, SurfaceRecord> surfaces_;
  std::map<std::pair<HWND, UINT>, TrayIcon> tray_;
  std::vector<DisplayMode> modes_;
  DisplayMode mode_;
  std::optional<RECT> work_area_;
  SharedDesktop shared_;
  uintptr_t foreign_id_ = 0;
  SIZE foreign_size_{};
  bool cursor_visible_ = true;
  bool screen_saver_active_ = true;
  bool power_off_active_ = true;
  uint64_t clock_ms_ = 0;
  std::function<bool()> idle_;
  std::function<void(const std::string&)> fault_;
};

// The process's backend when it is the headless one, else null.
HeadlessBackend* headless_backend();

}  // namespace platform
