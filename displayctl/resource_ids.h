// Resource numbers of the program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 203
#define IDD_HLAVNI 204

// The icon's pop-up menu.
#define ID_KONEC 32768
#define ID_REZIMY 32769
#define ID_SPUSTIT_SPORIC 32770
#define ID_USPORNY_REZIM 32771
#define ID_POVOLIT_SPORIC 32772
#define ID_POVOLIT_USPORNY 32773

// The display-mode dialog.
#define IDC_AKTUALNI 201
#define IDC_REZIMY 202
#define IDC_PREPNOUT 203
#define IDC_POUZE_PODPOROVANE 204
#define IDC_POCET 205
