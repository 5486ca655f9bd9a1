// main() of every program: the process's wide arguments, the backend (and on
// the headless one, the test driver's script), then the program's wWinMain.
#include <cstdio>
#include <string>

#include <platform/atl_helpers.h>
#include <platform/cmdline.h>
#include <platform/user.h>

#include "backend/backend.h"
#include "backend/headless/driver.h"
#include "backend/headless/headless_backend.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR command_line, int show);

namespace {

// The command line after the program word, as WinMain receives it.
LPWSTR arguments_part(LPWSTR line) {
  WCHAR* p = line;
  bool quoted = false;
  for (; *p; ++p) {
    if (*p == u'"') quoted = !quoted;
    else if ((*p == u' ' || *p == u'\t') && !quoted) break;
  }
  while (*p == u' ' || *p == u'\t') ++p;
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  platform::set_process_arguments(argc, argv);
  bool headless = platform::headless_backend() != nullptr;
  if (headless) {
    std::string error;
    if (!platform::driver::start_from_environment(&error)) {
      std::fprintf(stderr, "script: %s\n", error.c_str());
      return 2;
    }
  }
  int result = wWinMain(platform::module_instance(), nullptr, arguments_part(GetCommandLineW()),
                        SW_SHOWDEFAULT);
  if (headless) platform::driver::finish();
  return result;
}
