// Resource numbers and control ids of the copyright stamper.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDD_HLAVNI 202

#define IDC_SLOZKA 201
#define IDC_VYBRAT 202
#define IDC_ZPRACOVAT 203
