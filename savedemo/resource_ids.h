// Resource numbers of the saving program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202

#define ID_KONEC 32768
#define ID_OTEVRIT 32769
#define ID_ULOZIT 32770
#define ID_ULOZIT_JPEG 32771
