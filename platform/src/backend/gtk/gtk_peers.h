// Native GTK widgets in place of the layer's own drawing of controls: buttons,
// check boxes, radio buttons, group boxes, static texts, edits, list boxes and
// the report list view. Each lies over its top-level window's client area at
// the rectangle the dialog manager computed. The layer's control state is the
// truth: a widget reports what the user did (peer_notify) and shows what the
// layer tells it, without reporting that back.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <string>

#include "backend/backend.h"

namespace platform::gtk {

class GtkBackend;

class Peers {
 public:
  explicit Peers(GtkBackend& backend) : backend_(backend) {}
  ~Peers();

  bool create(const ControlPeerInfo& info);
  void destroy(HWND control);
  // All peers of a top-level window, before it goes.
  void destroy_all_of(HWND top);
  void set_rect(HWND control, const RECT& rect);
  void set_text(HWND control, const std::u16string& text);
  void set_state(HWND control, int state);
  void show(HWND control, bool visible);
  void focus(HWND control);
  void set_selection(HWND control, int anchor, int caret);

  enum class Kind { push, check, radio, group, label, entry, text, list, report };
  struct Peer {
    Peers* owner = nullptr;
    HWND control = nullptr;
    HWND top = nullptr;
    Kind kind = Kind::label;
    GtkWidget* wrapper = nullptr;  // the overlay's child, clipping to the rectangle
    GtkWidget* widget = nullptr;
    RECT rect{};
    GtkListStore* store = nullptr;  // lists
    int columns = 0;
    bool quiet = false;  // set while the layer updates the widget
  };

 private:
  Peer* find(HWND control);
  void reload_rows(Peer& p);
  void notify(Peer& p, UINT code, LPARAM value);
  void sync_check(Peer& p);

  static gboolean on_child_position(GtkOverlay*, GtkWidget*, GdkRectangle*, gpointer);
  static void on_clicked(GtkButton*, gpointer);
  static void on_entry_changed(GtkEditable*, gpointer);
  static void on_buffer_changed(GtkTextBuffer*, gpointer);
  static void on_selection_changed(GtkTreeSelection*, gpointer);
  static gboolean on_focus_in(GtkWidget*, GdkEvent*, gpointer);
  static void on_row_activated(GtkTreeView*, GtkTreePath*, GtkTreeViewColumn*, gpointer);

  GtkBackend& backend_;
  std::map<HWND, Peer> peers_;
  std::map<GtkOverlay*, gulong> positioned_;  // overlays with our position handler
};

}  // namespace platform::gtk
