// Resource numbers and control ids of the EXIF text-tag editor.
#pragma once

#define IDS_TITULEK 100
#define IDI_IKONA 201
#define IDD_HLAVNI 202

#define IDC_OTEVRIT 201
#define IDC_NAHLED 202
#define IDC_ULOZIT 203
#define IDC_NAZEV 204
#define IDC_ZAVRIT 205
#define IDC_AUTOR 207
#define IDC_COPYRIGHT 208
