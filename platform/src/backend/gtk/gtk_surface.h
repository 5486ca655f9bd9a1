// One top-level window of the layer on the desktop: a GtkWindow holding the
// menu bar and the client area. The client area shows the window's backing
// store as the layer presented it, and reports input in client coordinates.
#pragma once

#include <gtk/gtk.h>

#include <set>

#include "backend/backend.h"

namespace platform::gtk {

class GtkBackend;

// Copying is deleted because a surface holds raw widget and cairo pointers, which a copy would
// share with the original.
class Surface {
 public:
  Surface(GtkBackend& backend, HWND hwnd, const SurfaceInfo& info);
  ~Surface();
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  HWND hwnd() const { return hwnd_; }
  // The GTK cast macros pass a null pointer through, so this gives null while window_ is not set.
  GtkWindow* window() const { return GTK_WINDOW(window_); }
  GtkWidget* client_area() const { return area_; }
  GtkOverlay* overlay() const { return GTK_OVERLAY(overlay_); }
  // The reference points into the surface and must not be kept beyond its life.
  const SurfaceInfo& info() const { return info_; }

  void set_rect(const RECT& outer, const RECT& client);
  void show(ShowState state);
  void set_title(const std::u16string& title);
  void set_icon(HICON big, HICON small);
  void set_menu(const MenuInfo* menu);
  void set_fullscreen(bool on);
  void activate();
  // Only records the flag; the widgets keep their own GTK sensitivity.
  void enable(bool on) { enabled_ = on; }
  void present(cairo_surface_t* client, const RECT& dirty);
  void apply_cursor();

 private:
  // The handlers are static because GTK calls plain C functions; the last gpointer carries the
  // user data given at connection. For the gboolean event handlers, TRUE ends GTK's handling of
  // the event and FALSE lets it go on.
  static gboolean on_draw(GtkWidget*, cairo_t*, gpointer);
  static gboolean on_delete(GtkWidget*, GdkEvent*, gpointer);
  static gboolean on_key(GtkWidget*, GdkEventKey*, gpointer);
  static gboolean on_button(GtkWidget*, GdkEventButton*, gpointer);
  static gboolean on_motion(GtkWidget*, GdkEventMotion*, gpointer);
  static gboolean on_scroll(GtkWidget*, GdkEventScroll*, gpointer);
  static gboolean on_configure(GtkWidget*, GdkEventConfigure*, gpointer);
  static gboolean on_focus(GtkWidget*, GdkEventFocus*, gpointer);
  static gboolean on_window_state(GtkWidget*, GdkEventWindowState*, gpointer);
  static void on_area_allocate(GtkWidget*, GdkRectangle*, gpointer);
  static void on_realize(GtkWidget*, gpointer);
  static void on_drop(GtkWidget*, GdkDragContext*, gint, gint, GtkSelectionData*, guint, guint,
                      gpointer);
  static void on_menu_deactivate(GtkMenuShell*, gpointer);

  void resize_to_client();
  void release_keys();
  bool double_click(const GdkEventButton* e);

  // Held by reference, so the backend must outlive the surface.
  GtkBackend& backend_;
  HWND hwnd_;
  SurfaceInfo info_;
  GtkWidget* window_ = nullptr;
  GtkWidget* box_ = nullptr;
  GtkWidget* menubar_ = nullptr;
  GtkWidget* overlay_ = nullptr;
  GtkWidget* area_ = nullptr;
  cairo_surface_t* store_ = nullptr;
  SIZE client_size_{};
  POINT reported_origin_{};
  ShowState state_ = ShowState::hidden;
  bool enabled_ = true;
  bool fixed_size_ = false;
  bool fullscreen_ = false;
  bool icon_set_ = false;
  // A set keeps one entry per key, however often a held key is inserted again.
  std::set<UINT> keys_down_;
  // The last button press, for telling double clicks apart.
  guint last_button_ = 0;
  // GDK event times are 32-bit milliseconds that wrap after about 49.7 days, so compare them by
  // unsigned difference, not by order.
  guint32 last_press_time_ = 0;
  double last_press_x_ = 0, last_press_y_ = 0;
  bool last_was_double_ = false;
};

}  // namespace platform::gtk
