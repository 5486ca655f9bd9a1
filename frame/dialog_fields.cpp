#include "frame/dialog_fields.h"

#include <platform/atl.h>

namespace frame {

bool read_number_in_range(HWND dialog, int id, UINT low, UINT high, DWORD* value) {
  BOOL valid = FALSE;
  // Read as the dialog classes read their boxes.
  const UINT number = CWindow(dialog).GetDlgItemInt(id, &valid, FALSE);
  if (!valid || number < low || number > high) return false;
  *value = number;
  return true;
}

}  // namespace frame
