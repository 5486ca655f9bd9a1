// What the backend asks of the X server directly. Kept apart from the
// layer's headers, whose Win32 names (BOOL, Status) clash with Xlib's. Every
// call reports failure on a display that is not X11.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::gtk::x11 {

// False on a display that is not X11; either pointer may be null.
bool screen_size(int* width, int* height);
// Bits per pixel of the default depth's pixmaps (24-bit colour is stored in
// 32 bits); 0 when unknown.
int bits_per_pixel();
// The current refresh rate in Hz (XRandR); 0 when unknown.
int refresh_rate();

struct Mode {
  int width = 0;
  int height = 0;
  int refresh_hz = 0;  // 0 or 1: the default rate of that size
};
std::vector<Mode> modes();
enum class ModeResult { ok, bad_mode, failed };
// Switches the screen to `mode`, or back to the session's first mode when
// `mode` is null.
ModeResult set_mode(const Mode* mode, bool test_only);

// Whether a system tray (the XEmbed tray manager) runs on the screen.
bool system_tray_present();

// Whether an XScreenSaver daemon runs on the screen (it keeps the server's
// own saver switched off and does the blanking itself).
bool xscreensaver_running();

bool saver_active(bool* active);
bool set_saver_active(bool on);
bool start_saver();

bool power_saving_enabled(bool* enabled);
bool set_power_saving_enabled(bool on);
// -1 on, 1 low power, 2 off.
bool force_power_level(int state);

// Marks `id`, a top-level X window of ours, with its window class (UTF-8) and
// this process, so that other processes of the suite find it.
void mark_window(unsigned long id, const std::string& class_name);
// The marked windows of other processes: the first for which
// `match(class_name, title)` holds, searched through the window tree (window
// managers put top-levels into frames); 0 when there is none.
unsigned long find_marked(const std::function<bool(const std::string&, const std::string&)>& match);

// A window of another program: its client size; false when it does not exist.
bool foreign_size(unsigned long id, int* width, int* height);

// A plain X window of ours inside a window of another program, showing an
// RGB24 picture (a screen saver's preview). `gone` runs once when the other
// program's window (and with it ours) is destroyed.
class Embedded {
 public:
  static std::unique_ptr<Embedded> create(unsigned long parent, int x, int y, int width,
                                          int height, std::function<void()> gone);
  ~Embedded();
  void move_resize(int x, int y, int width, int height);
  void show(bool visible);
  // Copies the picture (CAIRO_FORMAT_RGB24 pixels, `stride` bytes a row) and
  // shows it.
  void present(const unsigned char* pixels, int width, int height, int stride);

 private:
  Embedded() = default;
  static int filter(void* xevent, void* event, void* data);
  void draw();

  unsigned long parent_ = 0, window_ = 0;
  int width_ = 0, height_ = 0;
  std::vector<unsigned char> picture_;
  int picture_w_ = 0, picture_h_ = 0;
  bool alive_ = true;
  std::function<void()> gone_;
};

}  // namespace platform::gtk::x11
