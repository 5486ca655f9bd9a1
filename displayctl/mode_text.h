// The texts the display-mode dialog shows for the screen and its modes.
#pragma once

#include <string>

#include <platform/types.h>

namespace displayctl {

// "1024 x 768, True color (24/32 bit), 60 Hz": the screen as it is now; the
// refresh part only when it is known (above 0).
std::u16string current_settings_line(int width, int height, int bits_per_pixel, int refresh_hz);

// "1024 x 768, True color (32 bit), 75 Hz", "800 x 600, 24, 60 Hz", or
// "640 x 480" for a mode without a frequency.
std::u16string mode_entry_text(DWORD width, DWORD height, DWORD bits_per_pixel, DWORD frequency);

// The count line under the current settings.
std::u16string mode_count_line(bool raw, int count);

}  // namespace displayctl
