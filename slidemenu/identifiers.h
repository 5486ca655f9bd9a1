// The handler's fixed identifiers, the same in its scripts and its type library.
#pragma once

#include <platform/types.h>

// {6F1C2A4E-93B5-4D27-8E0A-3C5B7D19F2A6}
inline constexpr CLSID CLSID_Slidemenu = {0x6F1C2A4E, 0x93B5, 0x4D27, {0x8E, 0x0A, 0x3C, 0x5B, 0x7D, 0x19, 0xF2, 0xA6}};
// {C02E8A80-75A9-42DB-BEEA-A368AD830FBC}
inline constexpr IID IID_ISlidemenu = {0xC02E8A80, 0x75A9, 0x42DB, {0xBE, 0xEA, 0xA3, 0x68, 0xAD, 0x83, 0x0F, 0xBC}};
// {BE48DD9C-3CE6-47BA-94AF-30B65728CBD1}
inline constexpr GUID LIBID_SlidemenuLib = {0xBE48DD9C, 0x3CE6, 0x47BA, {0x94, 0xAF, 0x30, 0xB6, 0x57, 0x28, 0xCB, 0xD1}};
inline constexpr WCHAR kSlidemenuAppId[] = u"{F91C6F64-871D-46F0-89DE-7680748A1C29}";

// Resources.
#define IDR_SLIDEMENU_APPID 101
#define IDR_SLIDEMENU 103
