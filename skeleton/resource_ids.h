// Resource numbers of the program.
#pragma once

#define IDS_TITULEK 100
#define IDR_MENU 201
#define IDI_IKONA 202
#define ID_KONEC 32768
