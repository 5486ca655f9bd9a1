// Resource numbers of the codec listing.
#pragma once

#define IDS_TITULEK 100
#define IDD_HLAVNI 201
#define IDI_IKONA 202

#define IDC_VYPIS 201
