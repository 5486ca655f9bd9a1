/*
 * Turns the layer's HWND-based window calls into GTK work. surface_create files a handle under
 * either a Surface, a GTK window of its own, or an x11::Embedded inside another program's window;
 * later calls look it up and do nothing when it is unknown. Handlers run from the GLib main
 * context and call input_arrived, which ends wait_events. A popup menu blocks its caller in
 * run_modal, which pumps layer messages until a callback sets the flag and calls wake_modal.
 */
#include "backend/gtk/gtk_backend.h"

#include <new>

#include <platform/strings.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_language.h"
#include "backend/gtk/gtk_menus.h"

// gtk_init_check reports a display that cannot be opened instead of ending the process, and the
// nothrow new turns lack of memory into the same null.
extern "C" __attribute__((visibility("default"))) platform::Backend* platform_gtk_create_backend() {
  if (!gtk_init_check(nullptr, nullptr)) return nullptr;
  platform::gtk::use_czech_messages();
  return new (std::nothrow) platform::gtk::GtkBackend();
}

namespace platform {
namespace gtk {
namespace {

gboolean set_flag(gpointer flag) {
  *static_cast<bool*>(flag) = true;
  return G_SOURCE_REMOVE;
}

}  // namespace

GtkBackend::GtkBackend() = default;

// Peers go before the surfaces, as in surface_destroy, and pending events run last, so GTK can
// finish what the destruction queued.
GtkBackend::~GtkBackend() {
  for (auto& [h, s] : surfaces_) peers_.destroy_all_of(h);
  surfaces_.clear();
  embedded_.clear();
  while (g_main_context_pending(nullptr)) g_main_context_iteration(nullptr, FALSE);
}

Surface* GtkBackend::surface(HWND h) {
  auto it = surfaces_.find(h);
  return it == surfaces_.end() ? nullptr : it->second.get();
}

GtkWindow* GtkBackend::gtk_window_of(HWND h) {
  Surface* s = h ? surface(h) : nullptr;
  return s ? s->window() : nullptr;
}

bool GtkBackend::surface_create(HWND h, const SurfaceInfo& info) {
  // Only the client rectangle counts here, with right and bottom turned into sizes: {10, 20, 110,
  // 70} becomes 100 by 50 at 10, 20.
  if (info.foreign_parent) {
    const RECT& c = info.client;
    auto e = x11::Embedded::create(info.foreign_parent, c.left, c.top, c.right - c.left,
                                   c.bottom - c.top, [this, h] {
                                     input::close(h);
                                     input_arrived();
                                   });
    if (!e) return false;
    embedded_[h] = std::move(e);
    return true;
  }
  surfaces_[h] = std::make_unique<Surface>(*this, h, info);
  return true;
}

void GtkBackend::surface_destroy(HWND h) {
  peers_.destroy_all_of(h);
  surfaces_.erase(h);
  embedded_.erase(h);
}

void GtkBackend::surface_set_rect(HWND h, const RECT& outer, const RECT& client) {
  if (Surface* s = surface(h)) s->set_rect(outer, client);
  if (auto it = embedded_.find(h); it != embedded_.end())
    it->second->move_resize(client.left, client.top, client.right - client.left,
                            client.bottom - client.top);
}
// An embedded window is just shown or hidden, so minimized counts as hidden.
void GtkBackend::surface_show(HWND h, ShowState state) {
  if (Surface* s = surface(h)) s->show(state);
  if (auto it = embedded_.find(h); it != embedded_.end())
    it->second->show(state != ShowState::hidden && state != ShowState::minimized);
}

bool GtkBackend::foreign_window(uintptr_t id, RECT* client) {
  int w, h;
  if (!x11::foreign_size(id, &w, &h)) return false;
  if (client) *client = {0, 0, w, h};
  return true;
}
// A null class or title matches anything; the class is compared without regard to case, the title
// exactly.
uintptr_t GtkBackend::find_other_window(const char16_t* class_name, const char16_t* title) {
  return x11::find_marked([&](const std::string& cls, const std::string& text) {
    return (!class_name || _wcsicmp(to_utf16(cls).c_str(), class_name) == 0) && (!title || to_utf16(text) == title);
  });
}

void GtkBackend::surface_set_title(HWND h, const std::u16string& title) {
  if (Surface* s = surface(h)) s->set_title(title);
}
void GtkBackend::surface_set_icon(HWND h, HICON big, HICON small) {
  if (Surface* s = surface(h)) s->set_icon(big, small);
}
void GtkBackend::surface_set_menu(HWND h, const MenuInfo* menu) {
  if (Surface* s = surface(h)) s->set_menu(menu);
}
void GtkBackend::surface_set_fullscreen(HWND h, bool on) {
  if (Surface* s = surface(h)) s->set_fullscreen(on);
}
void GtkBackend::surface_activate(HWND h) {
  if (Surface* s = surface(h)) s->activate();
}
void GtkBackend::surface_enable(HWND h, bool on) {
  if (Surface* s = surface(h)) s->enable(on);
}
void GtkBackend::present(HWND h, cairo_surface_t* client, const RECT& dirty) {
  if (Surface* s = surface(h)) s->present(client, dirty);
  auto it = embedded_.find(h);
  // The pixels are handed over raw, so only an RGB24 image surface qualifies. The whole image
  // goes, whatever dirty says, and cairo needs the flush before its data is read directly.
  if (it != embedded_.end() && client && cairo_surface_get_type(client) == CAIRO_SURFACE_TYPE_IMAGE &&
      cairo_image_surface_get_format(client) == CAIRO_FORMAT_RGB24) {
    cairo_surface_flush(client);
    it->second->present(cairo_image_surface_get_data(client), cairo_image_surface_get_width(client),
                        cairo_image_surface_get_height(client),
                        cairo_image_surface_get_stride(client));
  }
}

void GtkBackend::set_cursor_visible(bool visible) {
  cursor_hidden_ = !visible;
  for (auto& [h, s] : surfaces_) s->apply_cursor();
}

void GtkBackend::set_cursor_pos(POINT p) {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer) gdk_device_warp(pointer, gdk_display_get_default_screen(display), p.x, p.y);
}

bool GtkBackend::cursor_pos(POINT* p) {
  GdkDisplay* display = gdk_display_get_default();
  GdkSeat* seat = display ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat ? gdk_seat_get_pointer(seat) : nullptr;
  if (!pointer) return false;
  gint x = 0, y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  *p = {x, y};
  return true;
}

// The flag is cleared first, so only input reported during this call ends the wait early. Zero
// just polls, and INFINITE sets no timer.
bool GtkBackend::wait_events(DWORD timeout_ms) {
  input_arrived_ = false;
  bool timed_out = false;
  guint timer = 0;
  if (timeout_ms == 0) {
    poll_events();
    return true;
  }
  // The layer's next timer is the time-out: GLib sleeps until the user acts
  // or the timer is due, whichever comes first.
  if (timeout_ms != INFINITE) timer = g_timeout_add(timeout_ms, set_flag, &timed_out);
  while (!input_arrived_ && !timed_out) g_main_context_iteration(nullptr, TRUE);
  // A timer that fired has removed itself through set_flag's return value, and GLib complains
  // about a second removal. One still pending must go, since it holds the address of a local.
  if (!timed_out && timer) g_source_remove(timer);
  return true;  // a desktop can always send more
}

void GtkBackend::poll_events() {
  // Bounded, so that a window that keeps asking to be drawn cannot hold the
  // caller here.
  for (int i = 0; i < 1000 && g_main_context_pending(nullptr); ++i)
    g_main_context_iteration(nullptr, FALSE);
}

// done is a reference, read again after each message, because callbacks change it while this loop
// runs.
bool GtkBackend::run_modal(const bool& done) {
  while (!done) {
    MSG msg;
    BOOL r = GetMessageW(&msg, nullptr, 0, 0);
    if (r == 0) {
      // GetMessageW has used up the quit message, so it is posted again with its exit code for the
      // outer loop to end on.
      PostQuitMessage(static_cast<int>(msg.wParam));
      return false;
    }
    if (r < 0) return false;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return true;
}

void GtkBackend::wake_modal() {
  // The loop in run_modal sleeps in GetMessageW: an empty thread message
  // wakes it to look at its flag.
  PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0);
  input_arrived();
}

namespace {

// Lives on the stack of track_popup_menu, which must remove the handler and idle calls pointing to
// it before returning; chosen stays 0 when no item is picked.
struct PopupState {
  GtkBackend* backend;
  UINT chosen = 0;
  bool done = false;
};

gboolean finish_popup(gpointer data) {
  auto* st = static_cast<PopupState*>(data);
  st->done = true;
  st->backend->wake_modal();
  return G_SOURCE_REMOVE;
}

void on_popup_deactivate(GtkMenuShell*, gpointer data) {
  // An item's "activate" follows the menu's "deactivate": look at the choice
  // once the signal emission is over.
  g_idle_add(finish_popup, data);
}

}  // namespace

UINT GtkBackend::track_popup_menu(HWND owner, const MenuInfo& info, POINT screen, UINT) {
  PopupState st{this};
  GtkWidget* menu = gtk_menu_new();
  fill_menu(GTK_MENU_SHELL(menu), info.items, [&st](UINT id) { st.chosen = id; });
  g_signal_connect(menu, "deactivate", G_CALLBACK(on_popup_deactivate), &st);
  Surface* s = owner ? surface(owner) : nullptr;
  if (s) gtk_menu_attach_to_widget(GTK_MENU(menu), GTK_WIDGET(s->window()), nullptr);

  // Placed at the given screen point, relative to the root window: a tray
  // program's owner is not on the screen at all.
  GdkDisplay* display = gdk_display_get_default();
  GdkWindow* at = gdk_screen_get_root_window(gdk_display_get_default_screen(display));
  // A one-pixel rectangle with north-west matched to north-west puts the menu's top left corner on
  // the point, so {300, 200} opens it there if it fits.
  GdkRectangle rect = {screen.x, screen.y, 1, 1};
  // The menu grabs the pointer as for a click; a program may open it from a
  // timer or a tray message, with no event of its own.
  GdkEvent* trigger = gtk_get_current_event();
  if (!trigger) {
    trigger = gdk_event_new(GDK_BUTTON_PRESS);
    // Freeing the event releases its window, so the event needs a reference of its own.
    trigger->button.window = GDK_WINDOW(g_object_ref(at));
    trigger->button.time = GDK_CURRENT_TIME;
    trigger->button.button = 3;
    gdk_event_set_device(trigger, gdk_seat_get_pointer(gdk_display_get_default_seat(display)));
  }
  gtk_menu_popup_at_rect(GTK_MENU(menu), at, &rect, GDK_GRAVITY_NORTH_WEST, GDK_GRAVITY_NORTH_WEST,
                         trigger);
  gdk_event_free(trigger);
  // A menu that failed to show would send no deactivate to end run_modal, so visibility is tested
  // first.
  bool finished = gtk_widget_get_visible(menu) && run_modal(st.done);
  // Disconnected before the destroy, so that no late deactivate can queue another idle call on st.
  // g_idle_remove_by_data removes one source per call, hence the loop.
  g_signal_handlers_disconnect_by_data(menu, &st);
  while (g_idle_remove_by_data(&st)) {
  }
  gtk_widget_destroy(menu);
  return finished ? st.chosen : 0;
}

void GtkBackend::beep(UINT) {
  if (GdkDisplay* d = gdk_display_get_default()) gdk_display_beep(d);
}

}  // namespace gtk
}  // namespace platform
