// Resource numbers of the graphics samples.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202
#define IDB_TEXTURA 203

#define ID_KONEC 32768
#define ID_CARY 32769
#define ID_PLOCHY 32770
#define ID_TEXT 32771
