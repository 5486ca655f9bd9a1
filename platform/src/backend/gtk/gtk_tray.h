// Notification-area icons: StatusNotifierItems where the session bus has a
// watcher with a host, status icons in the desktop's system tray (the XEmbed
// tray protocol on X11) otherwise; with neither, adding one fails. Mouse
// buttons on an icon reach its window as the icon's callback message with
// the mouse message in lParam.
#pragma once

#include <gtk/gtk.h>

#include <map>
#include <memory>
#include <utility>

#include "backend/backend.h"
#include "backend/gtk/gtk_sni.h"

namespace platform::gtk {

class GtkBackend;

class Tray {
 public:
  explicit Tray(GtkBackend& backend) : backend_(backend) {}
  ~Tray();
  bool add(const TrayIcon& icon);
  bool modify(const TrayIcon& icon);
  bool remove(HWND hwnd, UINT id);

 private:
  struct Entry {
    Tray* owner;
    TrayIcon icon;
    GtkStatusIcon* status = nullptr;
    std::unique_ptr<SniItem> sni;  // instead of `status`
    // The last press, for telling double clicks apart.
    guint last_button = 0;
    guint32 last_time = 0;
    bool last_double = false;
  };
  static gboolean on_button(GtkStatusIcon*, GdkEventButton*, gpointer);
  static gboolean on_size(GtkStatusIcon*, gint, gpointer);
  void show(Entry& e, int size);
  void report(std::pair<HWND, UINT> key, UINT mouse_message);

  GtkBackend& backend_;
  std::map<std::pair<HWND, UINT>, std::unique_ptr<Entry>> entries_;
};

}  // namespace platform::gtk
