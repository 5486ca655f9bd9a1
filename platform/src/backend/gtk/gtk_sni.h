// A notification-area icon as a StatusNotifierItem on the session bus, for
// desktops whose panel hosts those (KDE, GNOME with the AppIndicator
// extension, XFCE) instead of an XEmbed tray.
#pragma once

#include <gio/gio.h>

#include <functional>
#include <memory>
#include <string>

#include "backend/backend.h"

namespace platform::gtk {

class SniItem {
 public:
  // The session bus when a watcher with a host runs there, else null. Never
  // starts a bus of its own.
  static GDBusConnection* watcher_bus();
  // Publishes `icon` and registers it with the watcher; null on failure.
  // `report` gets the mouse messages of the user's actions on it.
  static std::unique_ptr<SniItem> create(GDBusConnection* bus, const TrayIcon& icon,
                                         std::function<void(UINT)> report);
  ~SniItem();
  void update(const TrayIcon& icon);

 private:
  SniItem() = default;
  static void on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant* params, GDBusMethodInvocation* call, gpointer data);
  static GVariant* on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                          GError**, gpointer data);
  GVariant* pixmaps() const;

  GDBusConnection* bus_ = nullptr;
  guint object_ = 0;
  std::string name_;
  TrayIcon icon_;
  std::function<void(UINT)> report_;
};

}  // namespace platform::gtk
