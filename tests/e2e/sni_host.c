/* A panel that hosts StatusNotifierItems, for the tests: it is the watcher
 * on the session bus (with a host registered) and prints what it sees:
 *   watcher ready
 *   item NAME                    an item registered
 *   tip TEXT                     its tool tip's title
 *   pixmap WxH OPAQUE            its largest picture, how many pixels show
 *   gone NAME                    the item's name left the bus
 * SIGUSR1 asks the last item for its context menu, SIGUSR2 activates it
 * (a left click), both at 12, 12. */
#include <gio/gio.h>
#include <glib-unix.h>
#include <stdio.h>
#include <string.h>

/* GDBus checks each call against this description before it reaches on_call, so a method or
   property added here needs its branch in on_call or on_get. Both methods take a single string,
   which lets on_call unpack the argument before it looks at the method's name. */
static const char* xml =
    "<node><interface name='org.kde.StatusNotifierWatcher'>"
    "<method name='RegisterStatusNotifierItem'><arg type='s' direction='in'/></method>"
    "<method name='RegisterStatusNotifierHost'><arg type='s' direction='in'/></method>"
    "<property name='RegisteredStatusNotifierItems' type='as' access='read'/>"
    "<property name='IsStatusNotifierHostRegistered' type='b' access='read'/>"
    "<property name='ProtocolVersion' type='i' access='read'/>"
    "</interface></node>";

static GDBusConnection* bus;
/* Bus name of the item that registered last, empty until the first one does; a later registration
   overwrites it. */
static char item[256];

/* fmt has to hold exactly one %s. The flush matters when stdout is a pipe, where a line would
   otherwise sit in the buffer while the test waits for it. */
static void say(const char* fmt, const char* text) {
  printf(fmt, text);
  printf("\n");
  fflush(stdout);
}

/* Fetches all properties in one blocking call of at most two seconds. When that fails, a "no
   properties" line takes the place of the tip and pixmap lines. */
static void describe(const char* name) {
  GVariant* all = g_dbus_connection_call_sync(bus, name, "/StatusNotifierItem", "org.freedesktop.DBus.Properties",
                                              "GetAll", g_variant_new("(s)", "org.kde.StatusNotifierItem"),
                                              G_VARIANT_TYPE("(a{sv})"), 0, 2000, NULL, NULL);
  if (!all) {
    say("no properties of %s", name);
    return;
  }
  GVariant* dict = g_variant_get_child_value(all, 0);
  /* The title is the third of the tool tip's four fields. A missing property, or one of another
     type, gives NULL and no tip line. */
  GVariant* tip = g_variant_lookup_value(dict, "ToolTip", G_VARIANT_TYPE("(sa(iiay)ss)"));
  if (tip) {
    const char* title = NULL;
    /* "&s" lends a pointer into tip, so the title has to be printed before tip is released. */
    g_variant_get_child(tip, 2, "&s", &title);
    say("tip %s", title);
    g_variant_unref(tip);
  }
  GVariant* pixmaps = g_variant_lookup_value(dict, "IconPixmap", G_VARIANT_TYPE("a(iiay)"));
  int best_w = 0, best_h = 0, opaque = 0;
  /* Without an IconPixmap the loop does not run and the line reads "pixmap 0x0 0". */
  for (gsize i = 0; pixmaps && i < g_variant_n_children(pixmaps); ++i) {
    gint32 w, h;
    GVariant* bytes;
    g_variant_get_child(pixmaps, i, "(ii@ay)", &w, &h, &bytes);
    gsize n = 0;
    const guint8* p = g_variant_get_fixed_array(bytes, &n, 1);
    /* Width alone decides which picture is the largest, and the first of equal width stays. One
       whose byte count does not fit its size is passed over: 24x24 needs 2304 bytes. */
    if (w > best_w && n == (gsize)w * h * 4) {
      best_w = w, best_h = h, opaque = 0;
      /* A pixel is four bytes with alpha first, so this counts the pixels that are not fully
         transparent, half-transparent ones included. */
      for (gsize k = 0; k < n; k += 4) opaque += p[k] > 0;
    }
    g_variant_unref(bytes);
  }
  printf("pixmap %dx%d %d\n", best_w, best_h, opaque);
  fflush(stdout);
  if (pixmaps) g_variant_unref(pixmaps);
  g_variant_unref(dict);
  g_variant_unref(all);
}

static void on_name_gone(GDBusConnection* c G_GNUC_UNUSED, const char* sender G_GNUC_UNUSED,
                         const char* path G_GNUC_UNUSED, const char* iface G_GNUC_UNUSED,
                         const char* signal G_GNUC_UNUSED, GVariant* params, gpointer data G_GNUC_UNUSED) {
  const char *name, *old_owner, *new_owner;
  g_variant_get(params, "(&s&s&s)", &name, &old_owner, &new_owner);
  /* An empty new owner means the name was given up; a mere change of owner prints nothing. */
  if (strcmp(name, item) == 0 && !*new_owner) say("gone %s", name);
}

static void on_call(GDBusConnection* c G_GNUC_UNUSED, const char* sender, const char* path G_GNUC_UNUSED,
                    const char* iface G_GNUC_UNUSED, const char* method, GVariant* params,
                    GDBusMethodInvocation* call, gpointer data G_GNUC_UNUSED) {
  const char* name = NULL;
  g_variant_get(params, "(&s)", &name);
  if (strcmp(method, "RegisterStatusNotifierItem") == 0) {
    /* An item may register with an object path instead of a bus name. Then the caller's own
       connection name is kept: "/some/path" sent by ":1.42" stores ":1.42". */
    g_strlcpy(item, name[0] == '/' ? sender : name, sizeof item);
    /* The answer goes out before describe calls back into the item, which may still be waiting for
       it and unable to serve GetAll. */
    g_dbus_method_invocation_return_value(call, NULL);
    say("item %s", item);
    describe(item);
    return;
  }
  g_dbus_method_invocation_return_value(call, NULL);
}

static GVariant* on_get(GDBusConnection* c G_GNUC_UNUSED, const char* sender G_GNUC_UNUSED,
                        const char* path G_GNUC_UNUSED, const char* iface G_GNUC_UNUSED, const char* name,
                        GError** error G_GNUC_UNUSED, gpointer data G_GNUC_UNUSED) {
  if (strcmp(name, "IsStatusNotifierHostRegistered") == 0) return g_variant_new_boolean(TRUE);
  if (strcmp(name, "ProtocolVersion") == 0) return g_variant_new_int32(0);
  /* The list holds one name at most; a length of 0 keeps the empty string out of it before any
     item registered. */
  const char* items[] = {item, NULL};
  return g_variant_new_strv(items, item[0] ? 1 : 0);
}

static gboolean ask(gpointer method) {
  if (item[0])
    g_dbus_connection_call(bus, item, "/StatusNotifierItem", "org.kde.StatusNotifierItem", method,
                           g_variant_new("(ii)", 12, 12), NULL, 0, 2000, NULL, NULL, NULL);
  /* Keeps the signal source installed, so the same signal works again. */
  return G_SOURCE_CONTINUE;
}

int main(void) {
  bus = g_bus_get_sync(G_BUS_TYPE_SESSION, NULL, NULL);
  if (!bus) return 1;
  GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(xml, NULL);
  static const GDBusInterfaceVTable vtable = {on_call, on_get, NULL, {0}};
  /* The object is in place before the name is requested, so whoever sees the name appear can call
     it at once. */
  g_dbus_connection_register_object(bus, "/StatusNotifierWatcher", node->interfaces[0], &vtable, NULL, NULL, NULL);
  GVariant* got = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                              "org.freedesktop.DBus", "RequestName",
                                              g_variant_new("(su)", "org.kde.StatusNotifierWatcher", 4u),
                                              G_VARIANT_TYPE("(u)"), 0, 2000, NULL, NULL);
  if (!got) return 1;
  g_dbus_connection_signal_subscribe(bus, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged",
                                     "/org/freedesktop/DBus", NULL, 0, on_name_gone, NULL, NULL);
  /* GLib runs ask from the main loop, not inside the signal handler, so it may make D-Bus calls. */
  g_unix_signal_add(SIGUSR1, ask, (gpointer) "ContextMenu");
  g_unix_signal_add(SIGUSR2, ask, (gpointer) "Activate");
  /* Said last: a signal sent before the handlers are installed would end the process. */
  say("%s", "watcher ready");
  g_main_loop_run(g_main_loop_new(NULL, FALSE));
  return 0;
}
