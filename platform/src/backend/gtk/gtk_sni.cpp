/*
 * Shows a tray icon to a desktop panel over D-Bus and turns the panel's requests into mouse
 * messages. watcher_bus() decides once whether a panel is there to show icons; create() then
 * claims a bus name, exports an object under it and announces the name to the watcher. From then
 * on the panel pulls: it reads properties through on_get and sends clicks through on_call, both
 * working on the SniItem registered with the object. update() only swaps the stored icon and
 * signals that the properties should be read again.
 */
#include "backend/gtk/gtk_sni.h"

#include <unistd.h>

#include <platform/resources.h>
#include <platform/user_constants.h>
#include <platform/utf.h>

namespace platform::gtk {
namespace {

constexpr const char* kWatcher = "org.kde.StatusNotifierWatcher";
constexpr const char* kWatcherPath = "/StatusNotifierWatcher";
constexpr const char* kItemPath = "/StatusNotifierItem";
constexpr int kTimeoutMs = 2000;

constexpr const char* kItemXml = R"xml(<node>
  <interface name="org.kde.StatusNotifierItem">
    <property name="Category" type="s" access="read"/>
    <property name="Id" type="s" access="read"/>
    <property name="Title" type="s" access="read"/>
    <property name="Status" type="s" access="read"/>
    <property name="WindowId" type="i" access="read"/>
    <property name="IconName" type="s" access="read"/>
    <property name="IconPixmap" type="a(iiay)" access="read"/>
    <property name="ToolTip" type="(sa(iiay)ss)" access="read"/>
    <property name="ItemIsMenu" type="b" access="read"/>
    <property name="Menu" type="o" access="read"/>
    <method name="ContextMenu"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Activate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="SecondaryActivate"><arg name="x" type="i" direction="in"/><arg name="y" type="i" direction="in"/></method>
    <method name="Scroll"><arg name="delta" type="i" direction="in"/><arg name="orientation" type="s" direction="in"/></method>
    <signal name="NewIcon"/>
    <signal name="NewToolTip"/>
    <signal name="NewTitle"/>
  </interface>
</node>)xml";

// Parsed on first use and kept for the rest of the process, because every registered object goes
// on using this description.
GDBusInterfaceInfo* item_interface() {
  static GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(kItemXml, nullptr);
  return node ? node->interfaces[0] : nullptr;
}

// Blocks for at most kTimeoutMs. No error object is asked for, so a null result is the only sign
// of failure; any other result is a reference the caller must drop.
GVariant* call(GDBusConnection* bus, const char* name, const char* path, const char* iface, const char* method,
               GVariant* params, const GVariantType* reply) {
  return g_dbus_connection_call_sync(bus, name, path, iface, method, params, reply, G_DBUS_CALL_FLAGS_NONE,
                                     kTimeoutMs, nullptr, nullptr);
}

// One picture of the icon: width, height and ARGB32 in network byte order,
// not premultiplied.
GVariant* pixmap(HICON icon, int size) {
  cairo_surface_t* s = icon ? icon_surface(icon, size) : nullptr;
  if (!s) return nullptr;
  // Drawing still pending in cairo has to reach the pixel memory before it is read directly.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  const int stride = cairo_image_surface_get_stride(s);
  const unsigned char* data = cairo_image_surface_get_data(s);
  GByteArray* bytes = g_byte_array_sized_new(static_cast<guint>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      // Cairo keeps each pixel as one native 32-bit value, so the channels are taken out by shifts
      // and written as A, R, G, B bytes whatever the host's byte order.
      guint8 a = p >> 24, c[4] = {a, 0, 0, 0};
      for (int i = 0; i < 3; ++i) {
        unsigned v = (p >> (16 - 8 * i)) & 0xFF;
        // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives (64
        // * 255 + 64) / 128 = 128. A fully transparent pixel becomes 0, which also avoids dividing
        // by zero, and the cap stops a colour larger than its alpha from wrapping in the byte.
        c[1 + i] = static_cast<guint8>(a ? std::min(255u, (v * 255 + a / 2) / a) : 0);
      }
      g_byte_array_append(bytes, c, 4);
    }
  // The variant uses the array's memory without copying it and drops the array when it is itself
  // freed, so bytes must not be released here.
  GVariant* pixels = g_variant_new_from_data(G_VARIANT_TYPE("ay"), bytes->data, bytes->len, TRUE,
                                             reinterpret_cast<GDestroyNotify>(g_byte_array_unref), bytes);
  return g_variant_new("(ii@ay)", w, h, pixels);
}

}  // namespace

GDBusConnection* SniItem::watcher_bus() {
  static GDBusConnection* bus = nullptr;
  static bool looked = false;
  // The first answer holds for the whole process, a null one included; later calls neither block
  // again nor notice a panel that started meanwhile.
  if (looked) return bus;
  looked = true;
  // Only a bus that is there: GLib would otherwise start one for this display.
  const char* address = g_getenv("DBUS_SESSION_BUS_ADDRESS");
  const char* runtime = g_getenv("XDG_RUNTIME_DIR");
  std::string socket = runtime ? std::string(runtime) + "/bus" : "";
  if ((!address || !*address) && (socket.empty() || access(socket.c_str(), F_OK) != 0)) return nullptr;
  GDBusConnection* c = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
  if (!c) return nullptr;
  // A watcher can run with no panel attached to it, and an icon registered there would be seen
  // nowhere. Hence the question about a host, not just about the watcher's name.
  GVariant* host = call(c, kWatcher, kWatcherPath, "org.freedesktop.DBus.Properties", "Get",
                        g_variant_new("(ss)", kWatcher, "IsStatusNotifierHostRegistered"),
                        G_VARIANT_TYPE("(v)"));
  bool hosted = false;
  if (host) {
    GVariant* v = nullptr;
    g_variant_get(host, "(v)", &v);
    hosted = v && g_variant_is_of_type(v, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(v);
    if (v) g_variant_unref(v);
    g_variant_unref(host);
  }
  // The static keeps the connection's reference for good; without a host it is given back and bus
  // stays null.
  if (hosted)
    bus = c;
  else
    g_object_unref(c);
  return bus;
}

std::unique_ptr<SniItem> SniItem::create(GDBusConnection* bus, const TrayIcon& icon,
                                         std::function<void(UINT)> report) {
  static int serial = 0;
  std::unique_ptr<SniItem> item(new SniItem);
  // Set before the first early return: the destructor runs for a half-made item too and needs a
  // valid connection to release the name and the reference.
  item->bus_ = static_cast<GDBusConnection*>(g_object_ref(bus));
  item->icon_ = icon;
  item->report_ = std::move(report);
  // The serial keeps several icons of one process apart: process 4242 gets names ending in
  // -4242-1, then -4242-2. A failed attempt uses up its number too.
  item->name_ = "org.kde.StatusNotifierItem-" + std::to_string(getpid()) + "-" + std::to_string(++serial);
  static const GDBusInterfaceVTable vtable = {&SniItem::on_call, &SniItem::on_get, nullptr, {}};
  // One name per icon, each with its object at the usual path.
  GVariant* owned = call(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "RequestName", g_variant_new("(su)", item->name_.c_str(), 4u /* do not queue */),
                         G_VARIANT_TYPE("(u)"));
  guint32 got = 0;
  if (owned) {
    g_variant_get(owned, "(u)", &got);
    g_variant_unref(owned);
  }
  // 1 is the bus's reply for having become the name's primary owner. A failed call leaves 0 and
  // ends here as well.
  if (got != 1) return nullptr;
  // The object is exported before the watcher hears of the name, so a host that reacts at once
  // finds something to read. The handlers get the bare item pointer, so the object must be
  // unregistered before the item goes, as the destructor does.
  item->object_ = g_dbus_connection_register_object(bus, kItemPath, item_interface(), &vtable, item.get(),
                                                    nullptr, nullptr);
  if (!item->object_) return nullptr;
  GVariant* registered = call(bus, kWatcher, kWatcherPath, kWatcher, "RegisterStatusNotifierItem",
                              g_variant_new("(s)", item->name_.c_str()), nullptr);
  if (!registered) return nullptr;
  g_variant_unref(registered);
  return item;
}

SniItem::~SniItem() {
  if (object_) g_dbus_connection_unregister_object(bus_, object_);
  // The watcher sees the name go and drops the icon.
  if (GVariant* r = call(bus_, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                         "ReleaseName", g_variant_new("(s)", name_.c_str()), nullptr))
    g_variant_unref(r);
  // The connection is shared and may stay open after this icon, so the name is released explicitly
  // above and whatever is still queued is sent before our reference goes.
  g_dbus_connection_flush_sync(bus_, nullptr, nullptr);
  g_object_unref(bus_);
}

void SniItem::update(const TrayIcon& icon) {
  // Stored before the signals go out: they carry no data, and the host answers them by reading the
  // properties again, which on_get takes from icon_.
  icon_ = icon;
  for (const char* signal : {"NewIcon", "NewToolTip", "NewTitle"})
    g_dbus_connection_emit_signal(bus_, nullptr, kItemPath, "org.kde.StatusNotifierItem", signal, nullptr,
                                  nullptr);
}

GVariant* SniItem::pixmaps() const {
  GVariantBuilder b;
  g_variant_builder_init(&b, G_VARIANT_TYPE("a(iiay)"));
  // Several sizes let the host pick the one nearest its panel's height. A size without a picture
  // is left out, and with no icon at all the result is an empty but correctly typed array.
  for (int size : {16, 22, 24, 32, 48})
    if (GVariant* p = pixmap(icon_.icon, size)) g_variant_builder_add_value(&b, p);
  return g_variant_builder_end(&b);
}

GVariant* SniItem::on_get(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* name,
                          GError**, gpointer data) {
  auto* item = static_cast<SniItem*>(data);
  const std::string n = name, tip = to_utf8(item->icon_.tip);
  if (n == "Category") return g_variant_new_string("ApplicationStatus");
  if (n == "Id") return g_variant_new_string(g_get_prgname() ? g_get_prgname() : "program");
  if (n == "Title") return g_variant_new_string(tip.c_str());
  if (n == "Status") return g_variant_new_string("Active");
  if (n == "WindowId") return g_variant_new_int32(0);
  if (n == "IconName") return g_variant_new_string("");
  if (n == "IconPixmap") return item->pixmaps();
  if (n == "ToolTip") return g_variant_new("(s@a(iiay)ss)", "", g_variant_new_array(G_VARIANT_TYPE("(iiay)"), nullptr, 0), tip.c_str(), "");
  if (n == "ItemIsMenu") return g_variant_new_boolean(FALSE);
  // No exported menu: hosts ask for ContextMenu, whose answer is the program's own.
  if (n == "Menu") return g_variant_new_object_path("/NO_DBUSMENU");
  return nullptr;
}

void SniItem::on_call(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                      GVariant*, GDBusMethodInvocation* invocation, gpointer data) {
  auto* item = static_cast<SniItem*>(data);
  const std::string m = method;
  // Scroll maps to 0: it is answered like the others but reports nothing.
  UINT down = m == "Activate" ? WM_LBUTTONDOWN : m == "SecondaryActivate" ? WM_MBUTTONDOWN
                                              : m == "ContextMenu"       ? WM_RBUTTONDOWN
                                                                         : 0;
  // Answered first: the program's handler may run a menu's modal loop.
  g_dbus_method_invocation_return_value(invocation, nullptr);
  if (!down) return;
  auto report = item->report_;  // the handler may remove the icon
  report(down);
  // Each button's up message is numbered one above its down message, for instance WM_LBUTTONDOWN
  // 0x201 and WM_LBUTTONUP 0x202, so a single request yields a whole click.
  report(down + 1);
}

}  // namespace platform::gtk
