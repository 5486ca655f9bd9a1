#include "encoders_module.h"

// The module object, constructed before the entry point runs.
CEncodersModule modul;

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) { return modul.WinMain(show); }
