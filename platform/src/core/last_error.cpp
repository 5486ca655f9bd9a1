#include <platform/types.h>

namespace {
// One thread per process, as every program of the suite has.
DWORD g_last_error = 0;
}  // namespace

DWORD GetLastError() { return g_last_error; }
void SetLastError(DWORD code) { g_last_error = code; }
