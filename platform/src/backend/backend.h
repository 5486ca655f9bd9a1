// The boundary between the layer and a display. The layer does every Win32
// semantic itself (window tree, message order, queue, timers, invalidation,
// focus, dialogs); a backend only shows what it is handed and reports what the
// user does, through the `input` calls at the end of this header.
//
// Every slot has a safe default (usually "nothing shown, nothing chosen"), so a
// backend overrides only what it can. The headless backend implements them all
// in memory; the GTK backend overrides them with real windows.
//
// Coordinates are screen pixels unless a slot says otherwise; top-level
// surfaces are named by the HWND of their top-level window.
#pragma once

#include <cairo.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <platform/types.h>

namespace platform {

// What a top-level surface shows: outer (frame) and client rectangles in
// screen coordinates, as the layer computed them.
struct SurfaceInfo {
  RECT outer{};
  RECT client{};
  DWORD style = 0;
  DWORD ex_style = 0;
  HWND owner = nullptr;
  std::u16string title;
  std::u16string class_name;  // its window class, by name
  // A window of another program to show this one inside, at `client`
  // relative to that window's client area (a screen saver's preview); 0 for
  // an ordinary top-level surface. See foreign_window.
  uintptr_t foreign_parent = 0;
};

enum class ShowState { hidden, normal, minimized, maximized };

// One item of a menu bar or pop-up menu, with its sub-items.
struct MenuItemInfo {
  UINT id = 0;            // command id; 0 for separators and pop-ups
  std::u16string text;    // with '&' mnemonics as given
  bool separator = false;
  bool checked = false;
  bool grayed = false;    // MF_GRAYED or MF_DISABLED
  std::vector<MenuItemInfo> items;  // non-empty (or popup == true) for a pop-up
  bool popup = false;
};
struct MenuInfo {
  std::vector<MenuItemInfo> items;
};

// The open and save dialogs. `filters` are (description, pattern list)
// pairs; `initial` is the proposed path (may be empty).
struct FileDialogRequest {
  HWND owner = nullptr;
  std::u16string title;
  std::vector<std::pair<std::u16string, std::u16string>> filters;
  int filter_index = 1;   // 1-based, as OPENFILENAMEW has it
  std::u16string initial;
  std::u16string initial_dir;
  std::u16string default_ext;
  DWORD flags = 0;        // OFN_* as given
};
struct FolderDialogRequest {
  HWND owner = nullptr;
  std::u16string title;
  std::u16string initial;
};
struct ColorDialogRequest {
  HWND owner = nullptr;
  COLORREF initial = 0;
  COLORREF custom[16] = {};
  DWORD flags = 0;
};

// A display mode of the screen.
struct DisplayMode {
  int width = 0;
  int height = 0;
  int bits_per_pixel = 32;
  int refresh_hz = 60;
  // False for a mode the graphics card offers but the monitor does not
  // report: listed only when the raw modes are asked for.
  bool monitor = true;
};
// Results of change_display_mode, as ChangeDisplaySettingsW reports them.
enum class DisplayChange { ok = 0, restart = 1, failed = -1, bad_mode = -2, not_updated = -3 };

// A notification-area icon: the layer's window gets `callback_message` with
// wParam = id and lParam = the mouse message when the user acts on it.
struct TrayIcon {
  HWND hwnd = nullptr;
  UINT id = 0;
  UINT callback_message = 0;
  HICON icon = nullptr;
  std::u16string tip;
};

// Kinds of native control peers a backend may show instead of the layer's own
// drawing of a control.
struct ControlPeerInfo {
  HWND control = nullptr;     // the control window
  HWND top = nullptr;         // its top-level window (the surface it lives on)
  std::u16string class_name;  // "Button", "Edit", "SysListView32", ...
  DWORD style = 0;
  RECT rect{};                // in the top-level's client coordinates
  std::u16string text;
};

class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;

  // Top-level surfaces. create returns false when the surface cannot be made
  // (CreateWindowExW then fails).
  virtual bool surface_create(HWND, const SurfaceInfo&) { return true; }
  virtual void surface_destroy(HWND) {}
  virtual void surface_set_rect(HWND, const RECT& /*outer*/, const RECT& /*client*/) {}
  virtual void surface_show(HWND, ShowState) {}
  virtual void surface_set_title(HWND, const std::u16string&) {}
  virtual void surface_set_icon(HWND, HICON /*big*/, HICON /*small*/) {}
  virtual void surface_set_menu(HWND, const MenuInfo*) {}  // null removes the bar
  virtual void surface_set_fullscreen(HWND, bool) {}
  virtual void surface_activate(HWND) {}
  virtual void surface_enable(HWND, bool) {}
  // The client area's pixels (CAIRO_FORMAT_RGB24, the client size), children
  // composed in; `dirty` is the changed part in client coordinates.
  virtual void present(HWND, cairo_surface_t* /*client*/, const RECT& /*dirty*/) {}
  virtual void set_cursor_visible(bool) {}
  virtual void set_cursor_pos(POINT) {}
  // A window of another program named by its native id (a screen saver's
  // "/p" argument): false when there is none; else its client area, in its
  // own coordinates. When it goes away, the surface shown inside it gets
  // input::close.
  virtual bool foreign_window(uintptr_t /*id*/, RECT* /*client*/) { return false; }
  // A top-level window that another process of ours shows on this display:
  // the native id of the first whose class name (without regard to case)
  // and title match, null matching any; 0 when there is none.
  virtual uintptr_t find_other_window(const char16_t* /*class_name*/, const char16_t* /*title*/) {
    return 0;
  }
  // Where the pointer is on the screen now, also outside the program's
  // windows; false when the backend cannot tell.
  virtual bool cursor_pos(POINT*) { return false; }

  // Native peers of controls. peer_create returns false when the backend has
  // no peer for that kind (the layer then draws the control itself).
  virtual bool peer_create(const ControlPeerInfo&) { return false; }
  virtual void peer_destroy(HWND /*control*/) {}
  virtual void peer_set_rect(HWND, const RECT&) {}
  virtual void peer_set_text(HWND, const std::u16string&) {}
  virtual void peer_set_state(HWND, int /*state*/) {}
  virtual void peer_show(HWND, bool) {}
  // An edit's selection from `anchor` to the caret, in UTF-16 units of its
  // text; the caret is to be kept in view.
  virtual void peer_set_selection(HWND, int /*anchor*/, int /*caret*/) {}
  // The layer gave the control the keyboard focus.
  virtual void peer_focus(HWND) {}

  // Modal pop-up menu at `screen`; the chosen command id, or 0 when dismissed.
  virtual UINT track_popup_menu(HWND /*owner*/, const MenuInfo&, POINT /*screen*/, UINT /*flags*/) {
    return 0;
  }
  // Common dialogs: the chosen value, or nothing when cancelled.
  virtual std::optional<std::u16string> open_file_dialog(const FileDialogRequest&) { return {}; }
  virtual std::optional<std::u16string> save_file_dialog(const FileDialogRequest&) { return {}; }
  virtual std::optional<std::u16string> folder_dialog(const FolderDialogRequest&) { return {}; }
  virtual std::optional<COLORREF> color_dialog(ColorDialogRequest&) { return {}; }
  // A message box; the button that ended it (IDOK, IDCANCEL, IDYES, ...).
  // The default answers with the box's default button.
  virtual int message_box(HWND owner, const std::u16string& text, const std::u16string& caption,
                          UINT style);
  virtual void beep(UINT /*type*/) {}

  // Notification-area icons. Each returns false on failure.
  virtual bool tray_add(const TrayIcon&) { return false; }
  virtual bool tray_modify(const TrayIcon&) { return false; }
  virtual bool tray_delete(HWND, UINT /*id*/) { return false; }

  // Screen facts.
  virtual SIZE screen_size() { return {1024, 768}; }
  // Average character width and line height of the dialog font in pixels.
  virtual SIZE dialog_base_units() { return {6, 13}; }
  virtual RECT work_area() {
    SIZE s = screen_size();
    return {0, 0, s.cx, s.cy};
  }
  virtual int bits_per_pixel() { return 32; }
  virtual int refresh_rate() { return 60; }
  virtual std::vector<DisplayMode> display_modes() { return {current_display_mode()}; }
  virtual DisplayMode current_display_mode() {
    SIZE s = screen_size();
    return {s.cx, s.cy, bits_per_pixel(), refresh_rate()};
  }
  // `persist`: keep the mode for later sessions too (CDS_UPDATEREGISTRY);
  // `test_only`: only say whether it would work.
  virtual DisplayChange change_display_mode(const DisplayMode*, bool /*persist*/,
                                            bool /*test_only*/) {
    return DisplayChange::failed;
  }

  // System switches. The getters report the switch; the setters return false
  // when the switch cannot be changed.
  virtual bool screen_saver_active() { return false; }
  virtual bool set_screen_saver_active(bool) { return false; }
  virtual bool start_screen_saver() { return false; }
  // Whether the display can switch the monitor's power at all (on X, the
  // DPMS extension); without it the power switches below fail.
  virtual bool has_monitor_power() { return false; }
  virtual bool monitor_power_off_active() { return false; }
  virtual bool set_monitor_power_off_active(bool) { return false; }
  // -1 on, 1 low power, 2 off (SC_MONITORPOWER values).
  virtual bool set_monitor_power(int) { return false; }

  // Events. The layer calls wait_events when its queue is empty and nothing
  // is due: wait up to `timeout_ms` (INFINITE: no limit) for the user to act
  // and deliver what happened through `input`. Returns true to have the layer
  // look again (also after a timeout); false means nothing will ever come, and
  // GetMessageW gives up (returns -1) instead of blocking forever.
  // poll_events delivers what is already waiting, without blocking.
  virtual bool wait_events(DWORD /*timeout_ms*/) { return false; }
  // Whether present() shows anything (the layer skips composing otherwise).
  virtual bool shows_pixels() const { return true; }
  virtual void poll_events() {}
  // Milliseconds of a monotonic clock (a virtual one in headless).
  virtual uint64_t now_ms();
  // Sleep(ms): let that much time pass.
  virtual void sleep_ms(DWORD ms);
};

// The backend of the process, selected on first use: headless when
// PLATFORM_BACKEND=headless, gtk on the display of DISPLAY or WAYLAND_DISPLAY
// otherwise. When that display cannot be opened, a line on stderr says
// "cannot open display" and why; a program then ends with exit code 1
// (set_exit_without_display, which main() sets), anything else (a library in
// another program's process) runs headless.
Backend& backend();
void set_exit_without_display(bool exit);
// Replaces the backend (tests); returns the previous one.
std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend>);

std::unique_ptr<Backend> create_headless_backend();
// The GTK side is a module the selection opens in builds with GTK (its entry
// point in backend/gtk/gtk_backend.h); null when no display can be opened.

// What a backend reports. The layer turns each into the messages Win32 would
// send or post. Coordinates are the top-level window's client coordinates.
namespace input {
enum class Button { left, right, middle };
void key(UINT vk, bool down);                      // to the focus window
void character(char16_t ch);                       // text input (WM_CHAR) to the focus window
void mouse_move(HWND top, POINT client);
void mouse_button(HWND top, POINT client, Button, bool down, bool double_click = false);
void wheel(HWND top, POINT client, int delta);     // delta in WHEEL_DELTA units (120 a notch)
void close(HWND top);                              // the close box: WM_SYSCOMMAND SC_CLOSE
void drop_files(HWND top, POINT client, const std::vector<std::u16string>& paths);
void menu_command(HWND top, UINT id);              // a menu-bar choice: WM_COMMAND
void moved(HWND top, POINT outer_origin);          // the user moved the window
void resized(HWND top, SIZE client);               // the user resized the window
void activated(HWND top, bool active);
void minimized(HWND top, bool minimized);
void exposed(HWND top);                            // present the window again
void tray_event(const TrayIcon& icon, UINT mouse_message);  // posts the icon's callback message
// A native peer reports: `code` and `value` reach the control's window as
// PLATFORM_WM_PEER_NOTIFY (wParam = code, lParam = value).
void peer_notify(HWND control, UINT code, LPARAM value);
}  // namespace input

// Sent to a control window when its native peer reports a change.
constexpr UINT PLATFORM_WM_PEER_NOTIFY = 0x03F1;

}  // namespace platform
