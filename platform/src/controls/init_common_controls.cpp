#include <platform/commctrl.h>

#include "controls/system_classes.h"

namespace {
const DWORD kKnownClasses = 0x0000FFFF;
}

// The layer has every control class; the call checks what it is given, as
// the programs rely on its result, and makes sure the classes exist.
BOOL InitCommonControlsEx(const INITCOMMONCONTROLSEX* init) {
  if (!init || init->dwSize != sizeof(INITCOMMONCONTROLSEX) || (init->dwICC & ~kKnownClasses)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  if (!platform::controls::register_system_classes()) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  return TRUE;
}

void InitCommonControls() { platform::controls::register_system_classes(); }
