#include "aplikace.h"

// The module object, constructed before the entry point runs.
Aplikace aplikace;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR command_line, int show) {
  aplikace.m_argumenty = command_line;
  return aplikace.WinMain(show);
}
