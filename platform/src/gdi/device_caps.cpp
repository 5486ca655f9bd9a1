// GetDeviceCaps: every DC here is a display DC, so it reports the screen.
#include "backend/backend.h"
#include "gdi/gdi_state.h"

int GetDeviceCaps(HDC h, int index) {
  if (!platform::gdi::dc(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  platform::Backend& screen = platform::backend();
  constexpr int kDpi = 96;
  switch (index) {
    case HORZRES: return screen.screen_size().cx;
    case VERTRES: return screen.screen_size().cy;
    case BITSPIXEL: return screen.bits_per_pixel();
    case VREFRESH: return screen.refresh_rate();
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    case HORZSIZE: return static_cast<int>(screen.screen_size().cx * 254 / (kDpi * 10));  // millimetres
    case VERTSIZE: return static_cast<int>(screen.screen_size().cy * 254 / (kDpi * 10));
    default: return 0;
  }
}
