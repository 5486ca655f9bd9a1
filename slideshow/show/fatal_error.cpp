/*
 * Turns the thread's last error into a message box and ends the process.
 */
#include "show/fatal_error.h"

#include <platform/exit_process.h>
#include <platform/strings.h>
#include <platform/user.h>

namespace slideshow {

void fatal_error(LPCWSTR caption) {
  // Read first, because later calls may overwrite it.
  const DWORD error = GetLastError();
  LPWSTR text = nullptr;
  if (error != 0)
    FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_ALLOCATE_BUFFER, nullptr, error, LANG_USER_DEFAULT,
                   reinterpret_cast<LPWSTR>(&text), 0, nullptr);
  MessageBoxW(nullptr, text ? text : u"Došlo k nespecifikované chybě", caption,
              MB_ICONERROR | MB_TASKMODAL | MB_SETFOREGROUND);
  // FormatMessageW allocated this buffer and leaves freeing it to the caller.
  if (text) LocalFree(text);
  ExitProcess(static_cast<UINT>(-1));
}

}  // namespace slideshow
