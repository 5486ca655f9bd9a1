/*
 * Ends the process at once, flushing stdio output but running no atexit handlers or static
 * destructors.
 */
#include <platform/exit_process.h>

#include <cstdio>
#include <cstdlib>

void ExitProcess(UINT exit_code) {
  std::fflush(nullptr);
  std::_Exit(static_cast<int>(exit_code));
}
