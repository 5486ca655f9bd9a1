// Resource numbers of the image properties dialog.
#pragma once

#define IDS_TITULEK 100
#define IDD_HLAVNI 201
#define IDI_IKONA 202

// Control ids may repeat the dialog's 201 and the icon's 202, because they are looked up only
// within their dialog.
#define IDC_OTEVRIT 201
#define IDC_ROZMERY 202
#define IDC_HLOUBKA 203
#define IDC_FORMAT 204
#define IDC_ROZLISENI 205
#define IDC_NAHLED 206
#define IDC_NAZEV 207
#define IDC_VELIKOST 208
#define IDC_VYTVOREN 209
#define IDC_OTEVREN 210
#define IDC_ZMENEN 211
