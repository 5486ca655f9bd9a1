// Resource numbers of the transparency program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202
#define IDB_TEXTURA 203

#define ID_KONEC 32768
#define ID_OTEVRIT 32769
#define ID_ULOZIT 32770
#define ID_PRECHOD 32771
#define ID_OD_STREDU 32772
#define ID_ZRUSIT 32773
