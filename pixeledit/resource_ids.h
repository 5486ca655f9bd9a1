// Resource numbers of the pixel editor.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202

#define ID_OTEVRIT 32768
#define ID_KONEC 32769
#define ID_NEGATIV 32770
#define ID_SEDA 32771
#define ID_ULOZIT 32772
#define ID_ZAVRIT 32773
#define ID_KOSTKY 32774
