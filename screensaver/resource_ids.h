// Resource numbers of the program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDD_NASTAVENI 202
#define IDB_NAHLED 203

// Controls of the settings dialog.
#define IDC_SLOZKA 201
#define IDC_VYBRAT_SLOZKU 202
#define IDC_INTERVAL 203
#define IDC_VYBRAT_BARVU 204
