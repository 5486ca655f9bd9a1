// The GTK backend's own state: one Surface per top-level window of the layer,
// the event wait, and the modal loop that native dialogs and menus run in.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>

#include "backend/backend.h"
#include "backend/gtk/gtk_peers.h"
#include "backend/gtk/gtk_surface.h"
#include "backend/gtk/gtk_tray.h"
#include "backend/gtk/gtk_x11.h"

namespace platform::gtk {

class GtkBackend : public Backend {
 public:
  GtkBackend();
  ~GtkBackend() override;
  const char* name() const override { return "gtk"; }

  bool surface_create(HWND, const SurfaceInfo&) override;
  void surface_destroy(HWND) override;
  void surface_set_rect(HWND, const RECT& outer, const RECT& client) override;
  void surface_show(HWND, ShowState) override;
  void surface_set_title(HWND, const std::u16string&) override;
  void surface_set_icon(HWND, HICON big, HICON small) override;
  void surface_set_menu(HWND, const MenuInfo*) override;
  void surface_set_fullscreen(HWND, bool) override;
  void surface_activate(HWND) override;
  void surface_enable(HWND, bool) override;
  void present(HWND, cairo_surface_t* client, const RECT& dirty) override;
  void set_cursor_visible(bool) override;
  void set_cursor_pos(POINT) override;
  bool cursor_pos(POINT*) override;
  bool foreign_window(uintptr_t id, RECT* client) override;
  uintptr_t find_other_window(const char16_t* class_name, const char16_t* title) override;

  bool peer_create(const ControlPeerInfo& info) override { return peers_.create(info); }
  void peer_destroy(HWND control) override { peers_.destroy(control); }
  void peer_set_rect(HWND control, const RECT& r) override { peers_.set_rect(control, r); }
  void peer_set_text(HWND control, const std::u16string& t) override { peers_.set_text(control, t); }
  void peer_set_state(HWND control, int state) override { peers_.set_state(control, state); }
  void peer_show(HWND control, bool visible) override { peers_.show(control, visible); }
  void peer_focus(HWND control) override { peers_.focus(control); }
  void peer_set_selection(HWND control, int anchor, int caret) override {
    peers_.set_selection(control, anchor, caret);
  }

  UINT track_popup_menu(HWND owner, const MenuInfo&, POINT screen, UINT flags) override;
  std::optional<std::u16string> open_file_dialog(const FileDialogRequest&) override;
  std::optional<std::u16string> save_file_dialog(const FileDialogRequest&) override;
  std::optional<std::u16string> folder_dialog(const FolderDialogRequest&) override;
  std::optional<COLORREF> color_dialog(ColorDialogRequest&) override;
  int message_box(HWND owner, const std::u16string& text, const std::u16string& caption,
                  UINT style) override;
  void beep(UINT type) override;

  bool tray_add(const TrayIcon& icon) override { return tray_.add(icon); }
  bool tray_modify(const TrayIcon& icon) override { return tray_.modify(icon); }
  bool tray_delete(HWND hwnd, UINT id) override { return tray_.remove(hwnd, id); }

  SIZE screen_size() override;
  SIZE dialog_base_units() override;
  RECT work_area() override;
  int bits_per_pixel() override;
  int refresh_rate() override;
  std::vector<DisplayMode> display_modes() override;
  DisplayMode current_display_mode() override;
  DisplayChange change_display_mode(const DisplayMode*, bool persist, bool test_only) override;

  bool screen_saver_active() override;
  bool set_screen_saver_active(bool) override;
  bool start_screen_saver() override;
  bool has_monitor_power() override;
  bool monitor_power_off_active() override;
  bool set_monitor_power_off_active(bool) override;
  bool set_monitor_power(int) override;

  bool wait_events(DWORD timeout_ms) override;
  void poll_events() override;

  // Called by every handler that reported something to the layer, so that
  // wait_events returns.
  void input_arrived() { input_arrived_ = true; }
  bool cursor_hidden() const { return cursor_hidden_; }
  Surface* surface(HWND);
  // The GTK window of a top-level window, for dialogs it owns (may be null).
  GtkWindow* gtk_window_of(HWND);

  // Runs the layer's message loop (timers, paints, posted messages keep
  // working) until `done` is set by a callback that then calls wake_modal().
  // False when a quit message ended it first (the quit is posted again).
  bool run_modal(const bool& done);
  void wake_modal();

 private:
  std::map<HWND, std::unique_ptr<Surface>> surfaces_;
  // Surfaces shown inside another program's window.
  std::map<HWND, std::unique_ptr<x11::Embedded>> embedded_;
  Peers peers_{*this};
  Tray tray_{*this};
  bool input_arrived_ = false;
  SIZE base_units_{};  // measured on first use
  bool cursor_hidden_ = false;
};

}  // namespace platform::gtk
