#include "apikace.h"

// The module object, constructed before the entry point runs.
Apikace aplikace;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) { return aplikace.WinMain(show); }
