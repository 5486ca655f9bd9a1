// Resource numbers of the program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDD_NASTAVENI 202

// Controls of the settings dialog.
#define IDC_INTERVAL 201
#define IDC_OPAKOVAT 202
#define IDC_VYBRAT_BARVU 203
#define IDC_VZOREK 204
