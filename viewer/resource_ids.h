// Resource numbers of the viewer.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202
#define IDB_TEXTURA 203

#define ID_KONEC 32768
#define ID_OTEVRIT 32769
#define ID_ZAVRIT 32770
