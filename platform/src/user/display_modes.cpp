// Display modes, through the backend's screen facts.
#include <algorithm>
#include <cstring>

#include "user/user_state.h"

namespace {

// No name means the primary display. The one name accepted is \\.\DISPLAY1, in either case; other
// devices are refused by the callers.
bool primary(LPCWSTR device) {
  if (!device || !*device) return true;
  static const char16_t name[] = u"\\\\.\\DISPLAY1";
  return platform::user::same_name(std::u16string(name), device);
}

// Sets the listed fields and leaves the rest of the caller's record alone, including its size
// field. dmFields tells the caller which ones hold values.
void fill(const platform::DisplayMode& m, DEVMODEW* out) {
  out->dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY |
                  DM_DISPLAYFLAGS | DM_POSITION;
  out->dmBitsPerPel = static_cast<DWORD>(m.bits_per_pixel);
  out->dmPelsWidth = static_cast<DWORD>(m.width);
  out->dmPelsHeight = static_cast<DWORD>(m.height);
  out->dmDisplayFrequency = static_cast<DWORD>(m.refresh_hz);
  out->dmDisplayFlags = 0;
  out->dmPosition = {0, 0};
}

}  // namespace

// Meant to be called with 0, 1, 2 and so on until it returns FALSE. With modes A, B and C, of
// which B is not marked for the monitor, number 1 is C, but B under EDS_RAWMODE.
BOOL EnumDisplaySettingsExW(LPCWSTR device, DWORD mode, DEVMODEW* out, DWORD flags) {
  if (!out || !primary(device)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  auto& b = platform::backend();
  // These two are special values at the top of the DWORD range, so they must be handled before the
  // range test below. Both give the current mode.
  if (mode == ENUM_CURRENT_SETTINGS || mode == ENUM_REGISTRY_SETTINGS) {
    fill(b.current_display_mode(), out);
    return TRUE;
  }
  std::vector<platform::DisplayMode> modes = b.display_modes();
  // Mode numbers count only the modes of the list asked for.
  if (!(flags & EDS_RAWMODE))
    modes.erase(std::remove_if(modes.begin(), modes.end(), [](const platform::DisplayMode& m) { return !m.monitor; }),
                modes.end());
  if (mode >= modes.size()) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  fill(modes[mode], out);
  return TRUE;
}

BOOL EnumDisplaySettingsW(LPCWSTR device, DWORD mode, DEVMODEW* out) {
  return EnumDisplaySettingsExW(device, mode, out, 0);
}

// The window and the last parameter are ignored. A null record is passed on to the backend as a
// null mode, and nothing is announced when the change fails or was just a test.
LONG ChangeDisplaySettingsExW(LPCWSTR device, DEVMODEW* mode, HWND, DWORD flags, LPVOID) {
  if (!primary(device)) return DISP_CHANGE_BADPARAM;
  auto& b = platform::backend();
  bool test = (flags & CDS_TEST) != 0;
  platform::DisplayChange r;
  // Starting from the current mode lets a caller change one thing: a record with just
  // DM_BITSPERPEL set keeps width, height and rate.
  platform::DisplayMode next = b.current_display_mode();
  if (!mode) {
    r = b.change_display_mode(nullptr, false, test);
  } else {
    // Fields the record does not set keep their current values.
    if (mode->dmFields & DM_BITSPERPEL) next.bits_per_pixel = static_cast<int>(mode->dmBitsPerPel);
    if (mode->dmFields & DM_PELSWIDTH) next.width = static_cast<int>(mode->dmPelsWidth);
    if (mode->dmFields & DM_PELSHEIGHT) next.height = static_cast<int>(mode->dmPelsHeight);
    if (mode->dmFields & DM_DISPLAYFREQUENCY)
      next.refresh_hz = static_cast<int>(mode->dmDisplayFrequency);
    r = b.change_display_mode(&next, (flags & CDS_UPDATEREGISTRY) != 0, test);
  }
  if (r == platform::DisplayChange::ok && !test) {
    // Asks the backend again, so the message carries the mode now in force rather than the one
    // requested.
    platform::DisplayMode now = b.current_display_mode();
    // Handlers may open or close windows, so the loop runs over a copy and checks each handle
    // before sending. The size is packed into two 16-bit halves: 1920 by 1080 becomes 0x04380780.
    std::vector<HWND> tops = platform::user::state().top_levels;
    for (HWND t : tops)
      if (IsWindow(t))
        SendMessageW(t, WM_DISPLAYCHANGE, static_cast<WPARAM>(now.bits_per_pixel),
                     MAKELPARAM(now.width, now.height));
  }
  // The enum is returned as it stands, so its values must agree with the DISP_CHANGE codes.
  return static_cast<LONG>(r);
}

LONG ChangeDisplaySettingsW(DEVMODEW* mode, DWORD flags) {
  return ChangeDisplaySettingsExW(nullptr, mode, nullptr, flags, nullptr);
}
