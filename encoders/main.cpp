#include "encoders_module.h"
#include "program_info.h"

// The module object, constructed before the entry point runs.
CEncodersModule modul;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
  if (frame::answer_information_request(kProgramInfo)) return 0;
  return modul.WinMain(show);
}
