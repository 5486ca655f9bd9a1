/*
 * Talks to the X server over GDK's own connection: it lists and switches screen modes, controls
 * the screen saver and monitor power, finds windows of other processes and puts a child window
 * inside a foreign one. Without an X11 display the functions return a failure or empty value.
 * Requests on windows that may vanish run under an error trap, since an untrapped X error would
 * normally end the program. mark_window() writes the properties that find_marked() reads from
 * another process. An embedded window keeps a copy of its picture, so an event filter can redraw
 * it on exposure.
 */
#include "backend/gtk/gtk_x11.h"

#include <gdk/gdkx.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <unistd.h>
#include <X11/extensions/Xrandr.h>
#include <X11/extensions/dpms.h>

#include <algorithm>

namespace platform::gtk::x11 {
namespace {

// Null when there is no default display or it is not an X11 one. The connection belongs to GDK and
// must not be closed by callers.
Display* x_display() {
  GdkDisplay* d = gdk_display_get_default();
  return d && GDK_IS_X11_DISPLAY(d) ? GDK_DISPLAY_XDISPLAY(d) : nullptr;
}

// Accepts null. An X server can offer the extension and still not be capable of power saving,
// hence both tests.
bool has_dpms(Display* x) {
  int event_base, error_base;
  return x && DPMSQueryExtension(x, &event_base, &error_base) && DPMSCapable(x);
}

// The mode the session started in, to go back to when a program resets.
struct SavedMode {
  bool saved = false;
  SizeID size = 0;
  short rate = 0;
  Rotation rotation = RR_Rotate_0;
};
SavedMode saved_mode;

// The time-out that switching the screen saver off cleared.
int saved_saver_timeout = 600;

}  // namespace

// Either pointer may be null; on failure neither value is written.
bool screen_size(int* width, int* height) {
  Display* x = x_display();
  if (!x) return false;
  if (width) *width = DisplayWidth(x, DefaultScreen(x));
  if (height) *height = DisplayHeight(x, DefaultScreen(x));
  return true;
}

// Depth and storage size differ: a depth of 24 is commonly stored in 32 bits per pixel, and then
// 32 is returned. Without a matching format the depth itself is the answer.
int bits_per_pixel() {
  Display* x = x_display();
  if (!x) return 0;
  int depth = DefaultDepth(x, DefaultScreen(x)), count = 0, bpp = depth;
  if (XPixmapFormatValues* f = XListPixmapFormats(x, &count)) {
    for (int i = 0; i < count; ++i)
      if (f[i].depth == depth) bpp = f[i].bits_per_pixel;
    XFree(f);
  }
  return bpp;
}

// Returns 0 when the rate is unknown.
int refresh_rate() {
  Display* x = x_display();
  XRRScreenConfiguration* c = x ? XRRGetScreenInfo(x, DefaultRootWindow(x)) : nullptr;
  if (!c) return 0;
  short rate = XRRConfigCurrentRate(c);
  XRRFreeScreenConfigInfo(c);
  return rate > 0 ? rate : 0;
}

// Gives one entry per pair of size and rate: a size with rates 60 and 75 yields two entries, a
// size without rates one entry with rate 0.
std::vector<Mode> modes() {
  std::vector<Mode> out;
  Display* x = x_display();
  XRRScreenConfiguration* c = x ? XRRGetScreenInfo(x, DefaultRootWindow(x)) : nullptr;
  if (!c) return out;
  int nsizes = 0;
  XRRScreenSize* sizes = XRRConfigSizes(c, &nsizes);
  for (int i = 0; i < nsizes; ++i) {
    int nrates = 0;
    short* rates = XRRConfigRates(c, i, &nrates);
    if (nrates == 0) out.push_back({sizes[i].width, sizes[i].height, 0});
    for (int r = 0; r < nrates; ++r) out.push_back({sizes[i].width, sizes[i].height, rates[r]});
  }
  // The size and rate arrays belong to this configuration, so they are copied out before it is
  // freed.
  XRRFreeScreenConfigInfo(c);
  return out;
}

// A null mode goes back to the saved one. With test_only the mode is checked but neither saved nor
// set.
ModeResult set_mode(const Mode* mode, bool test_only) {
  Display* x = x_display();
  XRRScreenConfiguration* c = x ? XRRGetScreenInfo(x, DefaultRootWindow(x)) : nullptr;
  if (!c) return ModeResult::failed;
  Rotation rotation;
  SizeID current = XRRConfigCurrentConfiguration(c, &rotation);
  short current_rate = XRRConfigCurrentRate(c);
  SizeID size = current;
  short rate = current_rate;
  ModeResult result = ModeResult::ok;
  if (!mode) {
    // Nothing was changed yet, so going back is already done.
    if (!saved_mode.saved) {
      XRRFreeScreenConfigInfo(c);
      return ModeResult::ok;
    }
    size = saved_mode.size, rate = saved_mode.rate, rotation = saved_mode.rotation;
  } else {
    int nsizes = 0, found = -1;
    XRRScreenSize* sizes = XRRConfigSizes(c, &nsizes);
    for (int i = 0; i < nsizes; ++i)
      if (sizes[i].width == mode->width && sizes[i].height == mode->height) found = i;
    if (found < 0) {
      result = ModeResult::bad_mode;
    } else {
      size = static_cast<SizeID>(found);
      int nrates = 0;
      short* rates = XRRConfigRates(c, found, &nrates);
      // With rates {75, 60}, a request for 60 is accepted, 50 is a bad mode, and 0 or 1 takes the
      // first rate, 75. When no rates are listed, a requested rate passes unchecked.
      if (mode->refresh_hz > 1) {
        rate = static_cast<short>(mode->refresh_hz);
        if (nrates > 0 && std::find(rates, rates + nrates, rate) == rates + nrates)
          result = ModeResult::bad_mode;
      } else {
        rate = nrates > 0 ? rates[0] : 0;
      }
    }
  }
  if (result == ModeResult::ok && !test_only) {
    // Saved only before the first switch, so a second switch does not replace the session's mode
    // with the first program mode. Here rotation still holds the current value.
    if (!saved_mode.saved) saved_mode = {true, current, current_rate, rotation};
    // Rate 0 stands for unknown, so the call without a rate is used and the choice is left to the
    // server.
    Status st = rate > 0 ? XRRSetScreenConfigAndRate(x, c, DefaultRootWindow(x), size, rotation,
                                                     rate, CurrentTime)
                         : XRRSetScreenConfig(x, c, DefaultRootWindow(x), size, rotation,
                                              CurrentTime);
    XSync(x, False);
    // RandR reports success as 0, unlike most Xlib calls.
    if (st != 0) result = ModeResult::failed;
  }
  XRRFreeScreenConfigInfo(c);
  return result;
}

// A tray manager owns a selection named after its screen, _NET_SYSTEM_TRAY_S0 for screen 0. The
// server clears the owner when that client goes, so having an owner means a tray is running.
bool system_tray_present() {
  Display* x = x_display();
  if (!x) return false;
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(x));
  return XGetSelectionOwner(x, XInternAtom(x, name.c_str(), False)) != None;
}

// A time-out of 0 means the server's saver is off. On failure the output is left untouched.
bool saver_active(bool* active) {
  Display* x = x_display();
  if (!x) return false;
  int timeout, interval, blanking, exposures;
  XGetScreenSaver(x, &timeout, &interval, &blanking, &exposures);
  *active = timeout > 0;
  return true;
}

bool set_saver_active(bool on) {
  Display* x = x_display();
  if (!x) return false;
  int timeout, interval, blanking, exposures;
  XGetScreenSaver(x, &timeout, &interval, &blanking, &exposures);
  // With a time-out of 300, switching off stores 300 and sets 0, and switching on brings 300 back.
  // A second switch-off reads 0 and must not overwrite the stored value.
  if (!on && timeout > 0) saved_saver_timeout = timeout;
  int next = on ? (timeout > 0 ? timeout : saved_saver_timeout) : 0;
  XSetScreenSaver(x, next, interval, blanking, exposures);
  XSync(x, False);
  return true;
}

bool start_saver() {
  Display* x = x_display();
  if (!x) return false;
  XForceScreenSaver(x, ScreenSaverActive);
  XSync(x, False);
  return true;
}

// False means that the state could not be read, not that power saving is off; the output is then
// untouched.
bool power_saving_enabled(bool* enabled) {
  Display* x = x_display();
  if (!has_dpms(x)) return false;
  CARD16 level;
  BOOL on = False;
  DPMSInfo(x, &level, &on);
  *enabled = on;
  return true;
}

bool set_power_saving_enabled(bool on) {
  Display* x = x_display();
  if (!has_dpms(x)) return false;
  bool ok = on ? DPMSEnable(x) : DPMSDisable(x);
  XSync(x, False);
  return ok;
}

bool force_power_level(int state) {
  Display* x = x_display();
  if (!has_dpms(x)) return false;
  // State 2 turns the monitor off, 1 puts it in standby, and other values turn it on.
  CARD16 level = state == 2 ? DPMSModeOff : state == 1 ? DPMSModeStandby : DPMSModeOn;
  CARD16 current;
  BOOL enabled = False;
  DPMSInfo(x, &current, &enabled);
  // The server changes the level only while power saving is on.
  if (!enabled && level != DPMSModeOn) DPMSEnable(x);
  bool ok = DPMSForceLevel(x, level);
  XSync(x, False);
  return ok;
}

}  // namespace platform::gtk::x11

namespace platform::gtk::x11 {
namespace {

// Runs `f` with X errors trapped: the other program's window may vanish at
// any moment. True when no error came.
template <typename F>
bool trapped(F f) {
  GdkDisplay* d = gdk_display_get_default();
  gdk_x11_display_error_trap_push(d);
  f();
  // Popping the trap waits until the server's answer to the requests in f is known, so f needs no
  // XSync of its own for errors to be caught.
  return gdk_x11_display_error_trap_pop(d) == 0;
}

}  // namespace

namespace {

// Both names are shared between processes: the writer and the searcher must use the same ones.
constexpr const char* kClassAtom = "_VARNETA_WINDOW_CLASS";
constexpr const char* kPidAtom = "_VARNETA_WINDOW_PID";

// A property's bytes, or nothing when the window has none of that type.
bool property(Display* x, Window w, Atom name, Atom type, std::string* out) {
  Atom got_type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  bool ok = trapped([&] {
    // The length is counted in 32-bit units, so at most 16384 bytes are read and a longer value is
    // cut there.
    XGetWindowProperty(x, w, name, 0, 4096, False, type, &got_type, &format, &count, &after, &data);
  });
  // Xlib can hand back a buffer even when the type does not match, so it is freed on this path
  // too.
  if (!ok || got_type != type || !data) {
    if (data) XFree(data);
    return false;
  }
  // Xlib delivers 32-bit items as an array of long. On a 64-bit system a single pid therefore
  // takes 8 bytes, not 4.
  const size_t bytes = format == 32 ? count * sizeof(long) : count * static_cast<size_t>(format / 8);
  out->assign(reinterpret_cast<char*>(data), bytes);
  XFree(data);
  return true;
}

// Searches `w` and its children down to `depth` levels.
Window find_in(Display* x, Window w, int depth,
               const std::function<bool(const std::string&, const std::string&)>& match) {
  Atom cls_atom = XInternAtom(x, kClassAtom, False), pid_atom = XInternAtom(x, kPidAtom, False);
  Atom utf8 = XInternAtom(x, "UTF8_STRING", False);
  std::string cls, pid, title;
  if (property(x, w, cls_atom, utf8, &cls)) {
    long owner = 0;
    // The size is tested before copying so that a short property is not read past its end. Without
    // a usable pid the owner stays 0 and the window counts as foreign.
    if (property(x, w, pid_atom, XA_CARDINAL, &pid) && pid.size() >= sizeof(long))
      std::copy_n(pid.data(), sizeof(long), reinterpret_cast<char*>(&owner));
    // Windows of this process are passed over; only those of other processes are offered to match.
    if (owner != getpid()) {
      // The UTF-8 title is preferred, with the older WM_NAME as fallback; with neither, match gets
      // an empty title.
      if (!property(x, w, XInternAtom(x, "_NET_WM_NAME", False), utf8, &title))
        property(x, w, XA_WM_NAME, XA_STRING, &title);
      if (match(cls, title)) return w;
    }
    return 0;  // a marked window holds no top-levels
  }
  // Tested after the window itself, so at depth 0 a window is still examined but its children are
  // not.
  if (depth == 0) return 0;
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  // The list is also null for a window without children, which ends the search of this branch.
  if (!trapped([&] { XQueryTree(x, w, &root, &parent, &children, &n); }) || !children) return 0;
  Window found = 0;
  // Topmost first, as on the screen.
  for (unsigned int i = n; i-- > 0 && !found;) found = find_in(x, children[i], depth - 1, match);
  XFree(children);
  return found;
}

}  // namespace

void mark_window(unsigned long id, const std::string& class_name) {
  Display* x = x_display();
  if (!x || !id) return;
  // A format-32 property is passed as long values even where long has 64 bits, so the pid is
  // widened first.
  long pid = getpid();
  trapped([&] {
    XChangeProperty(x, id, XInternAtom(x, kClassAtom, False), XInternAtom(x, "UTF8_STRING", False), 8,
                    PropModeReplace, reinterpret_cast<const unsigned char*>(class_name.data()),
                    static_cast<int>(class_name.size()));
    XChangeProperty(x, id, XInternAtom(x, kPidAtom, False), XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XFlush(x);
  });
}

// The root is searched with depth 3, a frame with 2, a decoration window with 1 and the top-level
// in it with 0. Returns 0 when nothing matches.
unsigned long find_marked(const std::function<bool(const std::string&, const std::string&)>& match) {
  Display* x = x_display();
  if (!x) return 0;
  // Top-levels sit at most in a frame and a decoration window of the window
  // manager.
  return find_in(x, DefaultRootWindow(x), 3, match);
}

bool xscreensaver_running() {
  Display* x = x_display();
  if (!x) return false;
  // The daemon marks a window of its own among the root's children.
  Atom version = XInternAtom(x, "_SCREENSAVER_VERSION", False);
  Window root = 0, parent = 0, *children = nullptr;
  unsigned int n = 0;
  // The root window cannot vanish, so this query needs no trap; its children can, and property()
  // traps for them.
  if (!XQueryTree(x, DefaultRootWindow(x), &root, &parent, &children, &n) || !children) return false;
  bool found = false;
  for (unsigned int i = 0; i < n && !found; ++i) {
    std::string text;
    // Only the presence of a string property counts; its text is not used.
    found = property(x, children[i], version, XA_STRING, &text);
  }
  XFree(children);
  return found;
}

// Also serves as a test that the window exists. On failure neither output is written.
bool foreign_size(unsigned long id, int* width, int* height) {
  Display* x = x_display();
  if (!x || !id) return false;
  XWindowAttributes a{};
  Status got = 0;
  bool ok = trapped([&] { got = XGetWindowAttributes(x, static_cast<Window>(id), &a); });
  if (!ok || !got) return false;
  *width = a.width;
  *height = a.height;
  return true;
}

std::unique_ptr<Embedded> Embedded::create(unsigned long parent, int x, int y, int width,
                                           int height, std::function<void()> gone) {
  Display* d = x_display();
  int w, h;
  // The size is not used; the call only makes sure that the parent still exists.
  if (!d || !foreign_size(parent, &w, &h)) return nullptr;
  std::unique_ptr<Embedded> e(new Embedded);
  e->parent_ = parent;
  // X rejects windows of zero width or height, so both are raised to at least 1.
  e->width_ = std::max(1, width);
  e->height_ = std::max(1, height);
  e->gone_ = std::move(gone);
  bool ok = trapped([&] {
    // Xlib returns an id even if the server then refuses the window, so the trap's result decides
    // as well. The window stays unmapped until show(true).
    e->window_ = XCreateSimpleWindow(d, static_cast<Window>(parent), x, y, e->width_, e->height_, 0,
                                     0, 0);
    // Exposure events drive the redraw; structure events tell when the window is destroyed along
    // with its parent.
    XSelectInput(d, e->window_, ExposureMask | StructureNotifyMask);
    XSync(d, False);
  });
  if (!ok || !e->window_) return nullptr;
  // Our window's events arrive on GDK's connection, for a window GDK does
  // not know: a filter of all events sees them.
  gdk_window_add_filter(nullptr, reinterpret_cast<GdkFilterFunc>(&Embedded::filter), e.get());
  return e;
}

Embedded::~Embedded() {
  // The filter holds a raw pointer to this object, so it must go before the object does. Function
  // and data must equal those given when it was added.
  gdk_window_remove_filter(nullptr, reinterpret_cast<GdkFilterFunc>(&Embedded::filter), this);
  // After a DestroyNotify the id is no longer ours, so nothing is destroyed again.
  if (Display* d = x_display(); d && alive_) trapped([&] {
      XDestroyWindow(d, window_);
      XSync(d, False);
    });
}

void Embedded::move_resize(int x, int y, int width, int height) {
  Display* d = x_display();
  if (!d || !alive_) return;
  width_ = std::max(1, width);
  height_ = std::max(1, height);
  trapped([&] { XMoveResizeWindow(d, window_, x, y, width_, height_); });
}

void Embedded::show(bool visible) {
  Display* d = x_display();
  if (!d || !alive_) return;
  trapped([&] {
    if (visible)
      XMapRaised(d, window_);
    else
      XUnmapWindow(d, window_);
    XFlush(d);
  });
}

// Keeps a packed copy, so the caller's pixels are not needed afterwards. For width 10 and stride
// 64, 40 bytes of each row are copied and the 24 bytes of padding dropped. The stride must be at
// least four times the width.
void Embedded::present(const unsigned char* pixels, int width, int height, int stride) {
  picture_w_ = width;
  picture_h_ = height;
  picture_.resize(static_cast<size_t>(width) * height * 4);
  for (int row = 0; row < height; ++row)
    std::copy_n(pixels + static_cast<size_t>(row) * stride, static_cast<size_t>(width) * 4,
                picture_.data() + static_cast<size_t>(row) * width * 4);
  draw();
}

void Embedded::draw() {
  Display* d = x_display();
  if (!d || !alive_ || picture_.empty()) return;
  // RGB24 is what a 24-bit TrueColor visual stores in 32-bit pixels.
  Visual* visual = DefaultVisual(d, DefaultScreen(d));
  // The pixel layout used below fits only a default depth of 24; on other screens nothing is
  // drawn.
  if (DefaultDepth(d, DefaultScreen(d)) != 24) return;
  trapped([&] {
    // The image refers to picture_ directly without copying it, with rows of exactly width times 4
    // bytes.
    XImage* img = XCreateImage(d, visual, 24, ZPixmap, 0, reinterpret_cast<char*>(picture_.data()),
                               picture_w_, picture_h_, 32, picture_w_ * 4);
    if (!img) return;
    // States the order of the bytes in picture_; Xlib swaps them if the server wants the other
    // order.
    img->byte_order = LSBFirst;
    GC gc = XCreateGC(d, window_, 0, nullptr);
    XPutImage(d, window_, gc, img, 0, 0, 0, 0, picture_w_, picture_h_);
    XFreeGC(d, gc);
    img->data = nullptr;  // ours, not the image's
    XDestroyImage(img);
    XFlush(d);
  });
}

int Embedded::filter(void* xevent, void*, void* data) {
  auto* e = static_cast<Embedded*>(data);
  auto* ev = static_cast<XEvent*>(xevent);
  // The filter sees the events of all windows, so those of others must be passed on to GDK.
  if (ev->xany.window != e->window_) return GDK_FILTER_CONTINUE;
  // One exposure can arrive as several events, say with counts 2, 1 and 0. The whole picture is
  // drawn once, on the last.
  if (ev->type == Expose && ev->xexpose.count == 0) e->draw();
  if (ev->type == DestroyNotify && e->alive_) {
    // Cleared before the callback, so that calls it makes on this object do not use the dead
    // window id.
    e->alive_ = false;
    if (e->gone_) e->gone_();
  }
  return GDK_FILTER_REMOVE;
}

}  // namespace platform::gtk::x11
