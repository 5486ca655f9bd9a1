// Screen facts and system switches: the X server's where there is one, GDK's
// monitor facts otherwise.
#include <sys/wait.h>

#include "backend/gtk/gtk_backend_impl.h"
#include "backend/gtk/gtk_x11.h"

namespace platform::gtk {
namespace {

const char* const kXdgActivate[] = {"xdg-screensaver", "activate", nullptr};
const char* const kXssActivate[] = {"xscreensaver-command", "-activate", nullptr};

// Runs a command found on the PATH, without its output; true when it ended
// with exit code 0 within a few seconds (one that hangs is left to itself).
bool run_briefly(const char* const* argv) {
  GPid pid = 0;
  if (!g_spawn_async(nullptr, const_cast<gchar**>(argv), nullptr,
                     GSpawnFlags(G_SPAWN_SEARCH_PATH | G_SPAWN_DO_NOT_REAP_CHILD | G_SPAWN_STDOUT_TO_DEV_NULL |
                                 G_SPAWN_STDERR_TO_DEV_NULL),
                     nullptr, nullptr, &pid, nullptr))
    return false;
  int status = 0;
  for (int waited_ms = 0; waited_ms < 5000; waited_ms += 10) {
    pid_t done = waitpid(pid, &status, WNOHANG);
    if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (done < 0) return false;
    g_usleep(10000);
  }
  g_spawn_close_pid(pid);
  return false;
}

GdkMonitor* main_monitor() {
  GdkDisplay* d = gdk_display_get_default();
  if (!d) return nullptr;
  GdkMonitor* m = gdk_display_get_primary_monitor(d);
  return m ? m : gdk_display_get_monitor(d, 0);
}

}  // namespace

SIZE GtkBackend::screen_size() {
  int w, h;
  if (x11::screen_size(&w, &h)) return {w, h};
  GdkRectangle g{0, 0, 1024, 768};
  if (GdkMonitor* m = main_monitor()) gdk_monitor_get_geometry(m, &g);
  return {g.width, g.height};
}

RECT GtkBackend::work_area() {
  // GDK reads the desktop's work-area hint (_NET_WORKAREA) where there is one.
  GdkMonitor* m = main_monitor();
  if (!m) return Backend::work_area();
  GdkRectangle a;
  gdk_monitor_get_workarea(m, &a);
  return {a.x, a.y, a.x + a.width, a.y + a.height};
}

int GtkBackend::bits_per_pixel() {
  int bpp = x11::bits_per_pixel();
  return bpp > 0 ? bpp : 32;
}

int GtkBackend::refresh_rate() {
  // 0 where the server reports no rate (a virtual screen): the default rate,
  // as a display driver that cannot tell says it.
  if (x11::screen_size(nullptr, nullptr)) return x11::refresh_rate();
  if (GdkMonitor* m = main_monitor())
    if (int mhz = gdk_monitor_get_refresh_rate(m); mhz > 0) return (mhz + 500) / 1000;
  return 0;
}

DisplayMode GtkBackend::current_display_mode() {
  SIZE s = screen_size();
  return {s.cx, s.cy, bits_per_pixel(), refresh_rate()};
}

std::vector<DisplayMode> GtkBackend::display_modes() {
  std::vector<DisplayMode> out;
  int bpp = bits_per_pixel();
  for (const x11::Mode& m : x11::modes())
    out.push_back({m.width, m.height, bpp, m.refresh_hz > 1 ? m.refresh_hz : 0});
  if (out.empty()) out.push_back(current_display_mode());
  return out;
}

DisplayChange GtkBackend::change_display_mode(const DisplayMode* mode, bool, bool test_only) {
  // The colour depth of an X screen is fixed for its lifetime.
  if (mode && mode->bits_per_pixel != bits_per_pixel()) return DisplayChange::bad_mode;
  x11::Mode m;
  if (mode) m = {mode->width, mode->height, mode->refresh_hz};
  switch (x11::set_mode(mode ? &m : nullptr, test_only)) {
    case x11::ModeResult::ok: return DisplayChange::ok;
    case x11::ModeResult::bad_mode: return DisplayChange::bad_mode;
    case x11::ModeResult::failed: break;
  }
  return DisplayChange::failed;
}

bool GtkBackend::screen_saver_active() {
  bool on = false;
  return x11::xscreensaver_running() || (x11::saver_active(&on) && on);
}
bool GtkBackend::set_screen_saver_active(bool on) { return x11::set_saver_active(on); }
bool GtkBackend::start_screen_saver() {
  // The desktop's own screen saver first: xdg-screensaver knows the desktops
  // (and a running XScreenSaver daemon); the daemon's own command where that
  // script is missing; the X server's built-in saver last.
  for (const char* const* command : {kXdgActivate, kXssActivate})
    if (run_briefly(command)) return true;
  return x11::start_saver();
}

bool GtkBackend::has_monitor_power() {
  bool on = false;
  return x11::power_saving_enabled(&on);
}

bool GtkBackend::monitor_power_off_active() {
  bool on = false;
  return x11::power_saving_enabled(&on) && on;
}
bool GtkBackend::set_monitor_power_off_active(bool on) {
  return x11::set_power_saving_enabled(on);
}
bool GtkBackend::set_monitor_power(int state) { return x11::force_power_level(state); }

}  // namespace platform::gtk
