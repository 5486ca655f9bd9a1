/*
 * Keeps one entry per window and icon id, carried either by a StatusNotifierItem on the session
 * bus or by a GtkStatusIcon in the X tray. Adding picks the carrier, and later changes and removal
 * branch on whether the entry holds an SNI item. Mouse input from both carriers meets in report(),
 * which looks the entry up by key, hands a copy of the icon to the input layer and then notifies
 * the backend. GTK signals carry a raw Entry pointer, so they are disconnected before an entry is
 * freed.
 */
#include "backend/gtk/gtk_tray.h"

#include <platform/resources.h>
#include <platform/user_constants.h>
#include <platform/utf.h>

#include <cstdio>

#include <platform/user.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_x11.h"

// GtkStatusIcon is the tray protocol's client in GTK 3; it is deprecated only
// in favour of desktop-specific services that a plain X desktop lacks.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace platform::gtk {

// SNI entries have no status icon and are skipped here; their items go when the map is destroyed.
Tray::~Tray() {
  for (auto& [key, e] : entries_) {
    if (!e->status) continue;
    g_signal_handlers_disconnect_by_data(e->status, e.get());
    g_object_unref(e->status);
  }
}

// Takes a key rather than an Entry pointer, so a message for an icon already removed finds nothing
// and is dropped.
void Tray::report(std::pair<HWND, UINT> key, UINT mouse_message) {
  auto it = entries_.find(key);
  if (it == entries_.end()) return;
  TrayIcon icon = it->second->icon;  // the handler may remove the icon
  input::tray_event(icon, mouse_message);
  backend_.input_arrived();
}

void Tray::show(Entry& e, int size) {
  cairo_surface_t* s = e.icon.icon ? icon_surface(e.icon.icon, size) : nullptr;
  if (s) {
    GdkPixbuf* p = gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s),
                                               cairo_image_surface_get_height(s));
    gtk_status_icon_set_from_pixbuf(e.status, p);
    // The status icon holds its own reference to the pixbuf, so the local one is given up.
    if (p) g_object_unref(p);
  } else {
    gtk_status_icon_set_from_icon_name(e.status, "application-x-executable");
  }
  gtk_status_icon_set_tooltip_text(e.status, to_utf8(e.icon.tip).c_str());
}

// Returns false for a key already present and when neither carrier is available.
bool Tray::add(const TrayIcon& icon) {
  auto key = std::make_pair(icon.hwnd, icon.id);
  if (entries_.count(key)) return false;
  auto e = std::make_unique<Entry>();
  e->owner = this;
  e->icon = icon;
  if (GDBusConnection* bus = SniItem::watcher_bus()) {
    // The callback captures the key by value, so it never holds a pointer to the entry.
    e->sni = SniItem::create(bus, icon, [this, key](UINT msg) { report(key, msg); });
    // Without an item the code goes on to try the X tray.
    if (e->sni) {
      entries_[key] = std::move(e);
      return true;
    }
  }
  if (!x11::system_tray_present()) {
    // Where the icon would never be seen, the program hears so at once.
    static bool told = false;
    if (!told)
      std::fprintf(stderr, "platform: no notification area: no StatusNotifierItem host on the session bus "
                           "and no system tray on display %s\n", g_getenv("DISPLAY") ? g_getenv("DISPLAY") : "");
    told = true;
    return false;
  }
  e->status = gtk_status_icon_new();
  show(*e, 24);
  g_signal_connect(e->status, "button-press-event", G_CALLBACK(on_button), e.get());
  g_signal_connect(e->status, "button-release-event", G_CALLBACK(on_button), e.get());
  g_signal_connect(e->status, "size-changed", G_CALLBACK(on_size), e.get());
  gtk_status_icon_set_visible(e->status, TRUE);
  // Moving the unique_ptr leaves the Entry at its address, so the pointer given to the signals
  // stays valid.
  entries_[key] = std::move(e);
  return true;
}

bool Tray::modify(const TrayIcon& icon) {
  auto it = entries_.find({icon.hwnd, icon.id});
  if (it == entries_.end()) return false;
  it->second->icon = icon;
  if (it->second->sni) {
    it->second->sni->update(icon);
    return true;
  }
  // A tray that reports size 0 still gets a 16-pixel picture.
  show(*it->second, std::max(16, gtk_status_icon_get_size(it->second->status)));
  return true;
}

bool Tray::remove(HWND hwnd, UINT id) {
  auto it = entries_.find({hwnd, id});
  if (it == entries_.end()) return false;
  Entry* e = it->second.get();
  if (e->sni) {
    entries_.erase(it);
    return true;
  }
  // Must come before the erase, or a later signal would reach a freed Entry.
  g_signal_handlers_disconnect_by_data(e->status, e);
  gtk_status_icon_set_visible(e->status, FALSE);
  g_object_unref(e->status);
  entries_.erase(it);
  return true;
}

gboolean Tray::on_size(GtkStatusIcon*, gint size, gpointer data) {
  auto* e = static_cast<Entry*>(data);
  e->owner->show(*e, size > 0 ? size : 24);
  // TRUE tells GTK that the picture was renewed for this size, so it does not scale the old one.
  return TRUE;
}

gboolean Tray::on_button(GtkStatusIcon*, GdkEventButton* ev, gpointer data) {
  auto* e = static_cast<Entry*>(data);
  UINT down = 0;
  switch (ev->button) {
    case 1: down = WM_LBUTTONDOWN; break;
    case 2: down = WM_MBUTTONDOWN; break;
    case 3: down = WM_RBUTTONDOWN; break;
    default: return FALSE;
  }
  // Double clicks are told apart here, so the window sees down, up, double,
  // up as from any window.
  if (ev->type != GDK_BUTTON_PRESS && ev->type != GDK_BUTTON_RELEASE) return TRUE;
  // Down, up and double-click messages are consecutive: for the left button 0x0201, 0x0202 and
  // 0x0203.
  UINT msg = down + 1;
  if (ev->type == GDK_BUTTON_PRESS) {
    gint time = 400;
    g_object_get(gtk_settings_get_default(), "gtk-double-click-time", &time, nullptr);
    // With a limit of 400 ms, left presses at 1000, 1200 and 1350 give down, double, down:
    // last_double keeps the third from pairing with the second. The unsigned difference also holds
    // when the time wraps.
    bool dbl = !e->last_double && ev->button == e->last_button &&
               ev->time - e->last_time <= static_cast<guint32>(time);
    e->last_button = ev->button;
    e->last_time = ev->time;
    e->last_double = dbl;
    msg = dbl ? down + 2 : down;
  }
  // The last use of e, because handling the message may remove the icon and free the entry.
  e->owner->report({e->icon.hwnd, e->icon.id}, msg);
  return TRUE;
}

}  // namespace platform::gtk

G_GNUC_END_IGNORE_DEPRECATIONS
