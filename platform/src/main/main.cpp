// main() of every program: the process's wide arguments, the backend (and on
// the headless one, the test driver's script), then the program's wWinMain.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <platform/atl_helpers.h>
#include <platform/cmdline.h>
#include <platform/user.h>

#include "backend/backend.h"
#include "backend/headless/driver.h"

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
  // Chosen on first use, so a program can answer --help without a display.
  platform::set_exit_without_display(true);
  const char* asked = std::getenv("PLATFORM_BACKEND");
  bool headless = asked && std::strcmp(asked, "headless") == 0;
  if (headless) {
    std::string error;
    if (!platform::driver::start_from_environment(&error)) {
      std::fprintf(stderr, "script: %s\n", error.c_str());
      return 2;
    }
  }
  int result = wWinMain(platform::module_instance(), nullptr, arguments_part(GetCommandLineW()),
                        SW_SHOWDEFAULT);
  if (headless) result = platform::driver::finish(result);
  return result;
}
