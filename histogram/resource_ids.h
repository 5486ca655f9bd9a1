// Resource numbers of the histogram program.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDR_MENU 202

#define ID_KONEC 32768
#define ID_OTEVRIT 32769
#define ID_ZAVRIT 32770
#define ID_HISTOGRAM 32771
#define ID_HISTOGRAM_VAZENY 32772
#define ID_SEDA 32773
#define ID_SEDA_VAZENA 32774
