// Resource numbers and command ids of the metadata viewer.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202

#define ID_OTEVRIT 32768
#define ID_ZAVRIT 32769
#define ID_KONEC 32770

// The list view of the rows, a child of the main window.
#define IDC_SEZNAM 1
