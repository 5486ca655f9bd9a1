// Resource numbers of the display-modes program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202

#define ID_KONEC 32768
#define ID_OTEVRIT 32769
#define ID_PODLE_OKNA 32770
#define ID_ROZTAHNOUT 32771
#define ID_CACHED_BITMAP 32772
#define ID_RUZNA_KVALITA 32773
