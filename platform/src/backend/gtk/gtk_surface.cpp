/*
 * Keeps one GTK top-level window in step with one window of the layer, in both directions. Calls
 * from the layer set position, state, title, icon, menu and picture; the signal handlers turn GTK
 * events into input:: calls and then wake the backend with input_arrived(). Since GTK also sends
 * events for changes the layer made itself, client_size_, reported_origin_ and state_ hold what
 * the layer already knows, and only differences are reported. present() copies the client picture
 * into store_, from which on_draw repaints at any time. keys_down_ records the presses passed on,
 * so that each can be matched by a release.
 */
#include "backend/gtk/gtk_surface.h"

#include <gdk/gdkx.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <platform/resources.h>
#include <platform/user.h>
#include <platform/user_constants.h>
#include <platform/utf.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_keys.h"
#include "backend/gtk/gtk_menus.h"

namespace platform::gtk {
namespace {

SIZE rect_size(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

// Rounds down rather than towards zero: during a drag past the left edge, -0.5 must become -1,
// outside the window, where a plain cast would give 0, inside it.
POINT event_point(double x, double y) {
  return {static_cast<LONG>(std::floor(x)), static_cast<LONG>(std::floor(y))};
}

// A keyval as the layer's key code; keys the layout shifts to something
// unnamed (Shift+1 is '!') are looked up by their unshifted meaning.
UINT key_code(const GdkEventKey* e) {
  if (UINT vk = vk_from_keyval(e->keyval)) return vk;
  guint plain = 0;
  GdkKeymap* map = gdk_keymap_get_for_display(gdk_window_get_display(e->window));
  // Translated with no modifiers and in the keyboard's first layout group. If that has no code
  // either, the result is 0 and on_key falls back to sending the character.
  if (gdk_keymap_translate_keyboard_state(map, e->hardware_keycode, GdkModifierType(0), 0, &plain,
                                          nullptr, nullptr, nullptr))
    return vk_from_keyval(plain);
  return 0;
}

// Characters beyond 0xFFFF become a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper
// bits 0x3D give 0xD83D and whose low ten bits 0x200 give 0xDE00.
void append_utf16(std::u16string& out, gunichar c) {
  if (c >= 0x10000) {
    c -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (c >> 10));
    out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
  } else {
    out += static_cast<char16_t>(c);
  }
}

// The caller owns the returned pixbuf; null when there is no icon or no picture of it.
GdkPixbuf* icon_pixbuf(HICON icon, int size) {
  cairo_surface_t* s = icon ? icon_surface(icon, size) : nullptr;
  if (!s) return nullptr;
  return gdk_pixbuf_get_from_surface(s, 0, 0, cairo_image_surface_get_width(s),
                                     cairo_image_surface_get_height(s));
}

const GtkTargetEntry kUriTarget = {const_cast<gchar*>("text/uri-list"), 0, 0};

}  // namespace

Surface::Surface(GtkBackend& backend, HWND hwnd, const SurfaceInfo& info)
    : backend_(backend), hwnd_(hwnd), info_(info) {
  window_ = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  box_ = gtk_box_new(GTK_ORIENTATION_VERTICAL, 0);
  overlay_ = gtk_overlay_new();
  area_ = gtk_drawing_area_new();
  gtk_widget_set_hexpand(area_, TRUE);
  gtk_widget_set_vexpand(area_, TRUE);
  // Lets the area hold the keyboard focus, which on_button gives it on a click and which on_key
  // reads as "no native control has the keys".
  gtk_widget_set_can_focus(area_, TRUE);
  // A drawing area gets no pointer events unless they are asked for. Smooth scrolling is not
  // requested, so on_scroll can count on whole steps up or down.
  gtk_widget_add_events(area_, GDK_BUTTON_PRESS_MASK | GDK_BUTTON_RELEASE_MASK |
                                   GDK_POINTER_MOTION_MASK | GDK_SCROLL_MASK);
  gtk_container_add(GTK_CONTAINER(overlay_), area_);
  // Packed from the end, so that a menu bar set_menu adds later from the start lands above it.
  gtk_box_pack_end(GTK_BOX(box_), overlay_, TRUE, TRUE, 0);
  gtk_container_add(GTK_CONTAINER(window_), box_);
  gtk_widget_show(area_);
  gtk_widget_show(overlay_);
  gtk_widget_show(box_);

  DWORD style = info.style, ex = info.ex_style;
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both are compared: a popup with only a
  // thin border stays without a window manager frame.
  bool decorated = !(style & WS_POPUP) || (style & WS_CAPTION) == WS_CAPTION;
  gtk_window_set_decorated(GTK_WINDOW(window_), decorated);
  fixed_size_ = !(style & WS_THICKFRAME);
  if (ex & WS_EX_TOOLWINDOW) {
    gtk_window_set_skip_taskbar_hint(GTK_WINDOW(window_), TRUE);
    gtk_window_set_skip_pager_hint(GTK_WINDOW(window_), TRUE);
    if (decorated) gtk_window_set_type_hint(GTK_WINDOW(window_), GDK_WINDOW_TYPE_HINT_UTILITY);
  }
  if (ex & WS_EX_TOPMOST) gtk_window_set_keep_above(GTK_WINDOW(window_), TRUE);
  if (GtkWindow* owner = backend_.gtk_window_of(info.owner))
    gtk_window_set_transient_for(GTK_WINDOW(window_), owner);

  // Files dropped from a file manager; the layer decides whether the window
  // takes them.
  gtk_drag_dest_set(area_, GTK_DEST_DEFAULT_ALL, &kUriTarget, 1,
                    GdkDragAction(GDK_ACTION_COPY | GDK_ACTION_MOVE | GDK_ACTION_LINK));

  // Every handler gets this object as its data, which is also the key by which the destructor
  // disconnects them.
  g_signal_connect(area_, "draw", G_CALLBACK(on_draw), this);
  g_signal_connect(area_, "button-press-event", G_CALLBACK(on_button), this);
  g_signal_connect(area_, "button-release-event", G_CALLBACK(on_button), this);
  g_signal_connect(area_, "motion-notify-event", G_CALLBACK(on_motion), this);
  g_signal_connect(area_, "scroll-event", G_CALLBACK(on_scroll), this);
  g_signal_connect(area_, "size-allocate", G_CALLBACK(on_area_allocate), this);
  g_signal_connect(area_, "drag-data-received", G_CALLBACK(on_drop), this);
  g_signal_connect(window_, "delete-event", G_CALLBACK(on_delete), this);
  g_signal_connect(window_, "key-press-event", G_CALLBACK(on_key), this);
  g_signal_connect(window_, "key-release-event", G_CALLBACK(on_key), this);
  g_signal_connect(window_, "configure-event", G_CALLBACK(on_configure), this);
  g_signal_connect(window_, "focus-in-event", G_CALLBACK(on_focus), this);
  g_signal_connect(window_, "focus-out-event", G_CALLBACK(on_focus), this);
  g_signal_connect(window_, "window-state-event", G_CALLBACK(on_window_state), this);
  g_signal_connect(window_, "realize", G_CALLBACK(on_realize), this);

  set_title(info.title);
  set_rect(info.outer, info.client);
}

Surface::~Surface() {
  // Disconnected first, because destroying the widgets can still emit signals, and those would run
  // handlers on an object being torn down. The menu bar is a child of window_ and goes with it, so
  // its handlers must also be off before that call.
  g_signal_handlers_disconnect_by_data(area_, this);
  g_signal_handlers_disconnect_by_data(window_, this);
  if (menubar_) g_signal_handlers_disconnect_by_data(menubar_, this);
  gtk_widget_destroy(window_);
  if (store_) cairo_surface_destroy(store_);
}

void Surface::set_rect(const RECT& outer, const RECT& client) {
  info_.outer = outer;
  info_.client = client;
  // Noted before the move, so that the configure event it causes matches and on_configure does not
  // report the layer's own move back to it. client_size_ below does the same for on_area_allocate.
  reported_origin_ = {outer.left, outer.top};
  gtk_window_move(GTK_WINDOW(window_), outer.left, outer.top);
  client_size_ = rect_size(client);
  resize_to_client();
}

// The window's content is the menu bar above the client area; the frame
// around it is the window manager's.
void Surface::resize_to_client() {
  int menu_height = 0;
  if (menubar_) gtk_widget_get_preferred_height(menubar_, nullptr, &menu_height);
  // GTK rejects sizes below 1, while the layer may well have an empty client area.
  int w = std::max<int>(1, client_size_.cx);
  int h = std::max<int>(1, client_size_.cy + menu_height);
  if (fixed_size_) {
    GdkGeometry g{};
    // Equal minimum and maximum make the window manager refuse the user's sizing. They must be
    // renewed with each new size, or the old limits would hold back the resize below.
    g.min_width = g.max_width = w;
    g.min_height = g.max_height = h;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &g,
                                  GdkWindowHints(GDK_HINT_MIN_SIZE | GDK_HINT_MAX_SIZE));
  } else if (state_ != ShowState::hidden) {
    // The window's minimum tracking size (WM_GETMINMAXINFO) stops the user's
    // sizing at the window manager already. Asked only once the window is
    // created and shown: before that it has no message handling.
    MINMAXINFO mmi{};
    // Only the minimum is read back; the maximum is filled in so that the window's handler finds a
    // roomy value there instead of 0.
    mmi.ptMaxTrackSize = {1 << 15, 1 << 15};
    SendMessageW(hwnd_, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    SIZE outer = rect_size(info_.outer), client = rect_size(info_.client);
    GdkGeometry g{};
    // The tracking size counts the layer's frame, GTK's hint only the content. With a minimum of
    // 200 x 150, an outer size of 316 x 239 and a client of 300 x 200, the frame takes 16 and 39,
    // leaving 184 x 111; a menu bar 20 high makes that 184 x 131.
    g.min_width = std::max<int>(1, mmi.ptMinTrackSize.x - (outer.cx - client.cx));
    g.min_height = std::max<int>(1, mmi.ptMinTrackSize.y - (outer.cy - client.cy)) + menu_height;
    gtk_window_set_geometry_hints(GTK_WINDOW(window_), nullptr, &g, GDK_HINT_MIN_SIZE);
  }
  gtk_window_resize(GTK_WINDOW(window_), w, h);
}

void Surface::show(ShowState state) {
  // Set before anything else: resize_to_client asks for the minimum size only when this is not
  // hidden, and on_window_state compares against it to recognise a change the layer ordered.
  state_ = state;
  // Tried at each showing until some icon is found; set_icon sets the flag, so icons given
  // explicitly are not overridden by the class's.
  if (!icon_set_ && state != ShowState::hidden) {
    // A window without icons of its own shows its class's.
    auto icon = [this](WPARAM which, int index) {
      auto h = reinterpret_cast<HICON>(SendMessageW(hwnd_, WM_GETICON, which, 0));
      return h ? h : reinterpret_cast<HICON>(GetClassLongPtrW(hwnd_, index));
    };
    HICON big = icon(ICON_BIG, GCLP_HICON), small = icon(ICON_SMALL, GCLP_HICONSM);
    if (big || small) set_icon(big, small ? small : big);
  }
  GtkWindow* w = GTK_WINDOW(window_);
  switch (state) {
    case ShowState::hidden:
      gtk_widget_hide(window_);
      break;
    case ShowState::normal:
      resize_to_client();  // with the minimum size, now that it can be asked
      gtk_window_deiconify(w);
      gtk_window_unmaximize(w);
      gtk_widget_show(window_);
      break;
    case ShowState::minimized:
      // A minimised tool window has no taskbar entry to come back from.
      if (info_.ex_style & WS_EX_TOOLWINDOW) {
        gtk_widget_hide(window_);
      } else {
        gtk_window_iconify(w);
        gtk_widget_show(window_);
      }
      break;
    case ShowState::maximized:
      // Requested before the window is shown, so that it can appear maximized at once instead of
      // first at its normal size.
      gtk_window_maximize(w);
      gtk_widget_show(window_);
      break;
  }
}

void Surface::set_title(const std::u16string& title) {
  info_.title = title;
  gtk_window_set_title(GTK_WINDOW(window_), to_utf8(title).c_str());
}

void Surface::set_icon(HICON big, HICON small) {
  icon_set_ = true;
  GList* list = nullptr;
  const std::pair<HICON, int> wanted[] = {{small, 16}, {big, 32}, {big, 48}};
  // The window manager picks from the list by size. Missing pictures are skipped, so a window with
  // only a small icon offers just the 16 pixel one.
  for (auto [icon, size] : wanted)
    if (GdkPixbuf* p = icon_pixbuf(icon, size)) list = g_list_append(list, p);
  gtk_window_set_icon_list(GTK_WINDOW(window_), list);
  // The window holds its own references to the pictures; the list and the references made here are
  // ours to free.
  g_list_free_full(list, g_object_unref);
}

void Surface::set_menu(const MenuInfo* menu) {
  if (menubar_) {
    g_signal_handlers_disconnect_by_data(menubar_, this);
    gtk_widget_destroy(menubar_);
    menubar_ = nullptr;
  }
  if (menu) {
    menubar_ = gtk_menu_bar_new();
    // The callback captures the backend and the window handle instead of this, so running a
    // command does not depend on the Surface still being there.
    GtkBackend* backend = &backend_;
    HWND hwnd = hwnd_;
    fill_menu(GTK_MENU_SHELL(menubar_), menu->items, [backend, hwnd](UINT id) {
      input::menu_command(hwnd, id);
      backend->input_arrived();
    });
    g_signal_connect(menubar_, "deactivate", G_CALLBACK(on_menu_deactivate), this);
    gtk_box_pack_start(GTK_BOX(box_), menubar_, FALSE, FALSE, 0);
    gtk_widget_show(menubar_);
  }
  // The client area keeps its size when a menu bar comes or goes; the window grows or shrinks by
  // the bar's height instead.
  resize_to_client();
}

void Surface::set_fullscreen(bool on) {
  if (on == fullscreen_) return;
  fullscreen_ = on;
  if (on)
    gtk_window_fullscreen(GTK_WINDOW(window_));
  else
    gtk_window_unfullscreen(GTK_WINDOW(window_));
}

void Surface::activate() {
  // Presenting maps the window: one the program keeps hidden (a tray
  // program's) stays hidden, as SetForegroundWindow leaves it.
  if (gtk_widget_get_visible(window_)) gtk_window_present(GTK_WINDOW(window_));
}

void Surface::present(cairo_surface_t* client, const RECT& dirty) {
  if (!client || cairo_surface_get_type(client) != CAIRO_SURFACE_TYPE_IMAGE) return;
  int w = cairo_image_surface_get_width(client), h = cairo_image_surface_get_height(client);
  RECT d = dirty;
  // A new size means a new store without any of the old picture, so the whole client is copied
  // then, whatever part the caller named as dirty.
  if (!store_ || cairo_image_surface_get_width(store_) != w ||
      cairo_image_surface_get_height(store_) != h) {
    if (store_) cairo_surface_destroy(store_);
    store_ = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
    d = {0, 0, w, h};
  }
  // Clipped to the picture: a dirty rectangle from -10 to 50 across a client 40 wide becomes 0 to
  // 40, and one wholly outside ends up empty and returns.
  d.left = std::max<LONG>(d.left, 0);
  d.top = std::max<LONG>(d.top, 0);
  d.right = std::min<LONG>(d.right, w);
  d.bottom = std::min<LONG>(d.bottom, h);
  if (d.right <= d.left || d.bottom <= d.top) return;
  cairo_surface_flush(client);
  cairo_t* cr = cairo_create(store_);
  // Replaces the old pixels instead of blending over them, so that nothing of the earlier picture
  // shows through where the client has alpha.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, client, 0, 0);
  cairo_rectangle(cr, d.left, d.top, d.right - d.left, d.bottom - d.top);
  cairo_fill(cr);
  cairo_destroy(cr);
  gtk_widget_queue_draw_area(area_, d.left, d.top, d.right - d.left, d.bottom - d.top);
}

void Surface::apply_cursor() {
  GdkWindow* gw = gtk_widget_get_window(window_);
  // There is no GDK window before the widget is realized; on_realize calls this again once there
  // is.
  if (!gw) return;
  GdkCursor* blank = nullptr;
  if (backend_.cursor_hidden())
    blank = gdk_cursor_new_for_display(gdk_window_get_display(gw), GDK_BLANK_CURSOR);
  // A null cursor means the default one, so the same call also brings a hidden cursor back. GDK
  // keeps its own reference, hence the unref at the end.
  gdk_window_set_cursor(gw, blank);
  if (GdkWindow* aw = gtk_widget_get_window(area_)) gdk_window_set_cursor(aw, blank);
  if (blank) g_object_unref(blank);
}

void Surface::release_keys() {
  std::set<UINT> down;
  // Emptied before the releases are reported, so that a real release arriving later finds no
  // matching press and on_key drops it instead of reporting it twice.
  down.swap(keys_down_);
  for (UINT vk : down) input::key(vk, false);
  if (!down.empty()) backend_.input_arrived();
}

bool Surface::double_click(const GdkEventButton* e) {
  gint time = 400, distance = 5;
  g_object_get(gtk_widget_get_settings(area_), "gtk-double-click-time", &time,
               "gtk-double-click-distance", &distance, nullptr);
  // A press that completed a double click cannot start another. With a 400 ms limit, presses at
  // 1000, 1200, 1350 and 1500 give single, double, single, double. The unsigned subtraction stays
  // right when the event clock wraps around.
  bool dbl = !last_was_double_ && e->button == last_button_ &&
             e->time - last_press_time_ <= static_cast<guint32>(time) &&
             std::abs(e->x - last_press_x_) <= distance &&
             std::abs(e->y - last_press_y_) <= distance;
  last_button_ = e->button;
  last_press_time_ = e->time;
  last_press_x_ = e->x;
  last_press_y_ = e->y;
  last_was_double_ = dbl;
  return dbl;
}

// Signal handlers.

gboolean Surface::on_draw(GtkWidget*, cairo_t* cr, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  // Before the first present() there is nothing to paint. Later repaints come from the stored
  // copy, without asking the layer to draw again.
  if (s->store_) {
    cairo_set_source_surface(cr, s->store_, 0, 0);
    cairo_paint(cr);
  }
  return TRUE;
}

gboolean Surface::on_delete(GtkWidget*, GdkEvent*, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  // A disabled window, such as one behind a modal dialog, ignores the close button altogether.
  if (s->enabled_) {
    input::close(s->hwnd_);
    s->backend_.input_arrived();
  }
  return TRUE;  // the layer destroys the window, or not
}

gboolean Surface::on_key(GtkWidget*, GdkEventKey* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  bool down = e->type == GDK_KEY_PRESS;
  // Mnemonics and the menu bar's keys (F10) come first, as on any desktop.
  if (down && gtk_window_activate_key(GTK_WINDOW(s->window_), e)) return TRUE;
  if (!s->enabled_) return TRUE;
  // A native control with the focus takes its own keys (typing, Space on a
  // button); Enter and Esc stay the dialog's, except on a button, which Enter
  // clicks. A Tab the control leaves is the dialog's too: it walks the
  // dialog's tab order, where GTK would go by the controls' places.
  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(s->window_));
  if (focus && focus != s->area_) {
    bool enter = e->keyval == GDK_KEY_Return || e->keyval == GDK_KEY_KP_Enter;
    bool dialog_key = e->keyval == GDK_KEY_Escape || (enter && !GTK_IS_BUTTON(focus) &&
                                                      !GTK_IS_TEXT_VIEW(focus));
    // True means the control used the key, and the layer must not see it as well; otherwise it
    // goes on below like a key pressed in the client area.
    if (!dialog_key && gtk_window_propagate_key_event(GTK_WINDOW(s->window_), e)) return TRUE;
  }
  UINT vk = key_code(e);
  if (vk) {
    // A release whose press went elsewhere (to a native control, another
    // window) is not the layer's.
    if (down)
      s->keys_down_.insert(vk);
    else if (!s->keys_down_.erase(vk))
      return TRUE;
    input::key(vk, down);
    s->backend_.input_arrived();
  } else if (down && !(e->state & (GDK_CONTROL_MASK | GDK_MOD1_MASK))) {
    // TranslateMessage makes the characters of named keys; a key without a
    // code (a letter of a national layout) arrives as its character alone.
    gunichar c = gdk_keyval_to_unicode(e->keyval);
    // Leaves out control characters, DEL and the 0 GDK returns for keys without a character. One
    // beyond 0xFFFF arrives as two calls, one for each surrogate.
    if (c >= 0x20 && c != 0x7F) {
      std::u16string text;
      append_utf16(text, c);
      for (char16_t ch : text) input::character(ch);
      s->backend_.input_arrived();
    }
  }
  return TRUE;
}

gboolean Surface::on_button(GtkWidget* w, GdkEventButton* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  // Double clicks are told apart here, so the layer sees down, up, double, up.
  if (e->type != GDK_BUTTON_PRESS && e->type != GDK_BUTTON_RELEASE) return TRUE;
  input::Button b;
  switch (e->button) {
    case 1: b = input::Button::left; break;
    case 2: b = input::Button::middle; break;
    case 3: b = input::Button::right; break;
    default: return FALSE;
  }
  bool down = e->type == GDK_BUTTON_PRESS;
  // Takes the focus away from a native control, so that the keys after a click in the client area
  // go to the layer.
  if (down) gtk_widget_grab_focus(w);
  if (!s->enabled_) return TRUE;
  // Asked for presses on an enabled window only, because double_click also records the press; a
  // release must not overwrite that record.
  bool dbl = down && s->double_click(e);
  input::mouse_button(s->hwnd_, event_point(e->x, e->y), b, down, dbl);
  s->backend_.input_arrived();
  return TRUE;
}

gboolean Surface::on_motion(GtkWidget*, GdkEventMotion* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  if (!s->enabled_) return TRUE;
  input::mouse_move(s->hwnd_, event_point(e->x, e->y));
  s->backend_.input_arrived();
  return TRUE;
}

gboolean Surface::on_scroll(GtkWidget*, GdkEventScroll* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  if (!s->enabled_) return TRUE;
  // Stays 0 for sideways scrolling, which is swallowed without a report; each vertical step is one
  // full WHEEL_DELTA.
  int delta = 0;
  if (e->direction == GDK_SCROLL_UP) delta = WHEEL_DELTA;
  if (e->direction == GDK_SCROLL_DOWN) delta = -WHEEL_DELTA;
  if (delta) {
    input::wheel(s->hwnd_, event_point(e->x, e->y), delta);
    s->backend_.input_arrived();
  }
  return TRUE;
}

gboolean Surface::on_configure(GtkWidget*, GdkEventConfigure*, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  if (!gtk_widget_get_mapped(s->window_)) return FALSE;
  gint x = 0, y = 0;
  gtk_window_get_position(GTK_WINDOW(s->window_), &x, &y);
  // Configure events come for size changes too; only an origin the layer has not heard of yet is
  // passed on. Returning FALSE lets GTK handle the event itself as well.
  if (x != s->reported_origin_.x || y != s->reported_origin_.y) {
    s->reported_origin_ = {x, y};
    input::moved(s->hwnd_, s->reported_origin_);
    s->backend_.input_arrived();
  }
  return FALSE;
}

gboolean Surface::on_focus(GtkWidget*, GdkEventFocus* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  // The releases of keys held now will go to another window, so they are reported here, before the
  // deactivation, lest the layer take them as held for ever.
  if (!e->in) s->release_keys();
  input::activated(s->hwnd_, e->in != 0);
  s->backend_.input_arrived();
  return FALSE;
}

gboolean Surface::on_window_state(GtkWidget*, GdkEventWindowState* e, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  if (e->changed_mask & GDK_WINDOW_STATE_ICONIFIED) {
    bool iconified = (e->new_window_state & GDK_WINDOW_STATE_ICONIFIED) != 0;
    // When show() minimized the window, state_ already says so and nothing is reported; only the
    // user's or the window manager's own change gets through.
    if (iconified != (s->state_ == ShowState::minimized)) {
      s->state_ = iconified ? ShowState::minimized : ShowState::normal;
      input::minimized(s->hwnd_, iconified);
      s->backend_.input_arrived();
    }
  }
  return FALSE;
}

void Surface::on_area_allocate(GtkWidget*, GdkRectangle* a, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  if (!gtk_widget_get_visible(s->window_)) return;
  // This is the area below the menu bar, so it compares directly with the client size. Equal sizes
  // are the outcome of the layer's own resize or an allocation that changed nothing.
  if (a->width == s->client_size_.cx && a->height == s->client_size_.cy) return;
  s->client_size_ = {a->width, a->height};
  input::resized(s->hwnd_, s->client_size_);
  s->backend_.input_arrived();
}

void Surface::on_realize(GtkWidget* widget, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  s->apply_cursor();
  GdkWindow* w = gtk_widget_get_window(widget);
  // The X window id exists only from realization on, and only when GDK runs on X11; on other
  // displays the mark is skipped.
  if (w && GDK_IS_X11_WINDOW(w)) x11::mark_window(gdk_x11_window_get_xid(w), to_utf8(s->info_.class_name));
}

void Surface::on_drop(GtkWidget*, GdkDragContext*, gint x, gint y, GtkSelectionData* sel, guint,
                      guint, gpointer data) {
  auto* s = static_cast<Surface*>(data);
  gchar** uris = gtk_selection_data_get_uris(sel);
  std::vector<std::u16string> paths;
  for (gchar** u = uris; u && *u; ++u) {
    // Gives null for an address that is not a local file, such as one on the web; those are
    // skipped and the rest still delivered. With no list at all, the loop does not run.
    if (gchar* path = g_filename_from_uri(*u, nullptr, nullptr)) {
      paths.push_back(to_utf16(path));
      g_free(path);
    }
  }
  g_strfreev(uris);
  if (paths.empty() || !s->enabled_) return;
  // The position is relative to area_, so it is already in client coordinates. The drag needs no
  // finishing here, since GTK_DEST_DEFAULT_ALL leaves that to GTK.
  input::drop_files(s->hwnd_, {x, y}, paths);
  s->backend_.input_arrived();
}

void Surface::on_menu_deactivate(GtkMenuShell*, gpointer data) {
  // The menu had the keyboard: keys released meanwhile never reached us.
  static_cast<Surface*>(data)->release_keys();
}

}  // namespace platform::gtk
