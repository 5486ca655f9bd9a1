// Resource numbers of the colours program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202
#define IDB_TEXTURA 204

#define ID_KONEC 32768
#define ID_ZAKLADNI 32769
#define ID_PRECHOD 32770
#define ID_VYBRAT 32771
#define ID_PRIDAT 32772
