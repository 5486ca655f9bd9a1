// The extended error of the last common dialog (CommDlgExtendedError).
#pragma once

#include <platform/types.h>

namespace platform::commdlg {
void set_error(DWORD code);
}  // namespace platform::commdlg
