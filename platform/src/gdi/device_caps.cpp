// GetDeviceCaps: every DC here is a display DC, so it reports the screen.
#include <platform/user.h>

#include "backend/backend.h"
#include "gdi/gdi_state.h"

// Checks that the handle names a DC, then answers from the screen's metrics and backend; an
// unlisted index gives 0 without setting an error.
int GetDeviceCaps(HDC h, int index) {
  if (!platform::gdi::dc(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  platform::Backend& screen = platform::backend();
  constexpr int kDpi = 96;
  switch (index) {
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case BITSPIXEL: return screen.bits_per_pixel();
    case VREFRESH: return screen.refresh_rate();
    case PLANES: return 1;
    case LOGPIXELSX:
    case LOGPIXELSY: return kDpi;
    // An inch is 25.4 mm: 1920 pixels give 1920 * 254 / 960 = 508. Multiplying first limits the
    // rounding loss.
    case HORZSIZE: return GetSystemMetrics(SM_CXSCREEN) * 254 / (kDpi * 10);  // millimetres
    case VERTSIZE: return GetSystemMetrics(SM_CYSCREEN) * 254 / (kDpi * 10);
    default: return 0;
  }
}
