#include "aplikace.h"

// The module object, constructed before the entry point runs.
Aplikace aplikace;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) { return aplikace.WinMain(show); }
