#include "aplikace.h"
#include "program_info.h"

// The module object, constructed before the entry point runs.
Aplikace aplikace;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
  if (frame::answer_information_request(kProgramInfo)) return 0;
  return aplikace.WinMain(show);
}
