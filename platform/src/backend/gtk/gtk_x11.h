// What the backend asks of the X server directly. Kept apart from the
// layer's headers, whose Win32 names (BOOL, Status) clash with Xlib's. Every
// call reports failure on a display that is not X11.
#pragma once

#include <vector>

namespace platform::gtk::x11 {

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

bool saver_active(bool* active);
bool set_saver_active(bool on);
bool start_saver();

bool power_saving_enabled(bool* enabled);
bool set_power_saving_enabled(bool on);
// -1 on, 1 low power, 2 off.
bool force_power_level(int state);

}  // namespace platform::gtk::x11
