#include <platform/commctrl.h>

namespace {
const DWORD kKnownClasses = 0x0000FFFF;
}

// The layer's controls are always available; the call only checks what it
// is given, as the programs rely on its result.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~kKnownClasses)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  return TRUE;
}
