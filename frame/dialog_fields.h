// Reading what the user typed into a dialog's boxes.
#pragma once

#include <platform/types.h>

namespace frame {

// The whole number typed in the box `id` of `dialog` when it lies from `low`
// to `high`: then it is written to `value` and the result is true. Anything
// else (no number, a sign, out of range, no such box) leaves `value` as it
// was and gives false.
bool read_number_in_range(HWND dialog, int id, UINT low, UINT high, DWORD* value);

}  // namespace frame
