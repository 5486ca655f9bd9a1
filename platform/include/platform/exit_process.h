// Ending the process at once.
#pragma once

#include "types.h"

// Ends the process with `exit_code` (its low 8 bits on Linux: -1 is seen as
// 255) without running destructors or exit handlers. Output written to the
// standard streams so far is flushed first.
[[noreturn]] void ExitProcess(UINT exit_code);
