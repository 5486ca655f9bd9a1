// Resources of a program: its strings, menus, dialog templates, icons and
// bitmaps, declared in one resource file in the program's folder.
//
// A program defines platform::program_resources() in that file:
//
//   const platform::ResourceTable& platform::program_resources() {
//     static const ResourceTable table{
//         .strings = {{100, u"Skeleton"}},
//         .menus = {{201, {menu_popup(u"&Program", {menu_item(u"&Konec", 32768)})}}},
//         .icons = {{202, {"skeleton_32.png", "skeleton_48.png"}}},
//     };
//     return table;
//   }
//
// and embeds the PNG files it names (platform_add_program ... EMBED ...).
// A program without the function gets an empty table.
#pragma once

#include <utility>
#include <vector>

#include "embedded.h"
#include "types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

struct StringResource {
  UINT id;
  const WCHAR* text;
};

// Menu item flags, with the values of the MF_ flags of the same meaning.
enum : UINT {
  kMenuGrayed = 0x0001,
  kMenuDisabled = 0x0002,
  kMenuChecked = 0x0008,
  kMenuPopup = 0x0010,
  kMenuBarBreak = 0x0020,
  kMenuBreak = 0x0040,
  kMenuSeparator = 0x0800,
  kMenuDefault = 0x1000,
};

// One entry of a menu: a command, a pop-up with its own items, or a
// separator. Texts use '&' before the mnemonic letter and "\t" before an
// accelerator text.
struct MenuItemResource {
  const WCHAR* text;  // null for a separator
  UINT id;            // command id; 0 for pop-ups and separators
  UINT flags;         // kMenu* flags
  std::vector<MenuItemResource> items;  // a pop-up's items, in order
};
inline MenuItemResource menu_item(const WCHAR* text, UINT id, UINT flags = 0) {
  return {text, id, flags, {}};
}
inline MenuItemResource menu_popup(const WCHAR* text, std::vector<MenuItemResource> items,
                                   UINT flags = 0) {
  return {text, 0, flags | kMenuPopup, std::move(items)};
}
inline MenuItemResource menu_separator() { return {nullptr, 0, kMenuSeparator, {}}; }

struct MenuResource {
  UINT id;
  std::vector<MenuItemResource> items;  // the menu bar (or the top level of a context menu)
};

// An icon: its images of several sizes, as names of embedded PNG files.
struct IconResource {
  UINT id;
  std::vector<const char*> images;
};

// A bitmap: one embedded PNG file.
struct BitmapResource {
  UINT id;
  const char* image;
};

// One control of a dialog template; positions and sizes in dialog units.
struct DialogControlResource {
  const WCHAR* class_name;  // u"BUTTON", u"EDIT", u"STATIC", u"LISTBOX", u"SysListView32", ...
  int id;                   // -1 (IDC_STATIC) for controls nobody addresses
  const WCHAR* text;
  short x, y, cx, cy;
  DWORD style;  // WS_ and control styles; WS_CHILD is implied
  DWORD exstyle;
};

// A dialog template: controls in tab order.
struct DialogResource {
  UINT id;
  const WCHAR* caption;
  DWORD style;  // WS_ and DS_ styles
  DWORD exstyle;
  const WCHAR* font_name;
  WORD font_size;  // points
  short x, y, cx, cy;
  std::vector<DialogControlResource> controls;
};

// Any other resource (type name or number, id): the bytes of an embedded file.
struct DataResource {
  const WCHAR* type;  // MAKEINTRESOURCEW(n) or a name such as u"REGISTRY"
  UINT id;
  const char* file;
};

struct ResourceTable {
  std::vector<StringResource> strings = {};
  std::vector<MenuResource> menus = {};
  std::vector<IconResource> icons = {};
  std::vector<BitmapResource> bitmaps = {};
  std::vector<DialogResource> dialogs = {};
  std::vector<DataResource> data = {};
};

// The program's table (defined in its resource file; empty by default).
const ResourceTable& program_resources();
// The table the layer looks resources up in: the program's, or the one a
// test installed (null goes back to the program's).
const ResourceTable& active_resources();
void set_resource_table(const ResourceTable* table);

// The number of a resource name given as MAKEINTRESOURCEW(n) or as "#n";
// false for other names.
bool resource_number(LPCWSTR name, UINT* id);

// Lookups in the active table; null when there is no such resource.
const StringResource* find_string_resource(UINT id);
const MenuResource* find_menu_resource(UINT id);
const DialogResource* find_dialog_resource(UINT id);
const IconResource* find_icon_resource(UINT id);
const BitmapResource* find_bitmap_resource(UINT id);

// Decodes an embedded PNG into a new ARGB32 surface (premultiplied, as cairo
// keeps it); null when the file is missing or not a PNG. The caller owns it.
cairo_surface_t* load_embedded_png(const char* name);

// The picture of an icon at size x size pixels, scaled from its nearest
// image; owned by the icon (valid until DestroyIcon). Null for a bad handle.
cairo_surface_t* icon_surface(HICON icon, int size);
// The size the icon was loaded at; false for a bad handle.
bool icon_size(HICON icon, SIZE* size);
// The system cursor id (IDC_ARROW, ...) of a cursor handle, or 0.
UINT cursor_id(HCURSOR cursor);

}  // namespace platform

// Resource types and system ids; other headers may define the same names.
#ifndef RT_CURSOR
#define RT_CURSOR MAKEINTRESOURCEW(1)
#endif
#ifndef RT_BITMAP
#define RT_BITMAP MAKEINTRESOURCEW(2)
#endif
#ifndef RT_ICON
#define RT_ICON MAKEINTRESOURCEW(3)
#endif
#ifndef RT_MENU
#define RT_MENU MAKEINTRESOURCEW(4)
#endif
#ifndef RT_DIALOG
#define RT_DIALOG MAKEINTRESOURCEW(5)
#endif
#ifndef RT_STRING
#define RT_STRING MAKEINTRESOURCEW(6)
#endif
#ifndef RT_RCDATA
#define RT_RCDATA MAKEINTRESOURCEW(10)
#endif
#ifndef RT_GROUP_ICON
#define RT_GROUP_ICON MAKEINTRESOURCEW(14)
#endif

#ifndef IMAGE_BITMAP
#define IMAGE_BITMAP 0
#endif
#ifndef IMAGE_ICON
#define IMAGE_ICON 1
#endif
#ifndef IMAGE_CURSOR
#define IMAGE_CURSOR 2
#endif
#ifndef LR_DEFAULTCOLOR
#define LR_DEFAULTCOLOR 0x00000000
#endif
#ifndef LR_MONOCHROME
#define LR_MONOCHROME 0x00000001
#endif
#ifndef LR_LOADFROMFILE
#define LR_LOADFROMFILE 0x00000010
#endif
#ifndef LR_DEFAULTSIZE
#define LR_DEFAULTSIZE 0x00000040
#endif
#ifndef LR_SHARED
#define LR_SHARED 0x00008000
#endif

#ifndef IDI_APPLICATION
#define IDI_APPLICATION MAKEINTRESOURCEW(32512)
#endif
#ifndef IDI_HAND
#define IDI_HAND MAKEINTRESOURCEW(32513)
#endif
#ifndef IDI_QUESTION
#define IDI_QUESTION MAKEINTRESOURCEW(32514)
#endif
#ifndef IDI_EXCLAMATION
#define IDI_EXCLAMATION MAKEINTRESOURCEW(32515)
#endif
#ifndef IDI_ASTERISK
#define IDI_ASTERISK MAKEINTRESOURCEW(32516)
#endif
#ifndef IDI_WINLOGO
#define IDI_WINLOGO MAKEINTRESOURCEW(32517)
#endif
#ifndef IDI_SHIELD
#define IDI_SHIELD MAKEINTRESOURCEW(32518)
#endif
#ifndef IDI_WARNING
#define IDI_WARNING IDI_EXCLAMATION
#endif
#ifndef IDI_ERROR
#define IDI_ERROR IDI_HAND
#endif
#ifndef IDI_INFORMATION
#define IDI_INFORMATION IDI_ASTERISK
#endif

#ifndef IDC_ARROW
#define IDC_ARROW MAKEINTRESOURCEW(32512)
#endif
#ifndef IDC_IBEAM
#define IDC_IBEAM MAKEINTRESOURCEW(32513)
#endif
#ifndef IDC_WAIT
#define IDC_WAIT MAKEINTRESOURCEW(32514)
#endif
#ifndef IDC_CROSS
#define IDC_CROSS MAKEINTRESOURCEW(32515)
#endif
#ifndef IDC_UPARROW
#define IDC_UPARROW MAKEINTRESOURCEW(32516)
#endif
#ifndef IDC_SIZENWSE
#define IDC_SIZENWSE MAKEINTRESOURCEW(32642)
#endif
#ifndef IDC_SIZENESW
#define IDC_SIZENESW MAKEINTRESOURCEW(32643)
#endif
#ifndef IDC_SIZEWE
#define IDC_SIZEWE MAKEINTRESOURCEW(32644)
#endif
#ifndef IDC_SIZENS
#define IDC_SIZENS MAKEINTRESOURCEW(32645)
#endif
#ifndef IDC_SIZEALL
#define IDC_SIZEALL MAKEINTRESOURCEW(32646)
#endif
#ifndef IDC_NO
#define IDC_NO MAKEINTRESOURCEW(32648)
#endif
#ifndef IDC_HAND
#define IDC_HAND MAKEINTRESOURCEW(32649)
#endif
#ifndef IDC_APPSTARTING
#define IDC_APPSTARTING MAKEINTRESOURCEW(32650)
#endif
#ifndef IDC_HELP
#define IDC_HELP MAKEINTRESOURCEW(32651)
#endif

// Win32 resource functions. Instances are accepted as given: a process has
// one program and one table. Bitmap and data resources hand out the bytes of
// their embedded files; a string resource is found as Win32 stores it, in
// blocks of sixteen (block (id >> 4) + 1 of RT_STRING).
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
HRSRC FindResourceExW(HMODULE module, LPCWSTR type, LPCWSTR name, WORD language);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
LPVOID LockResource(HGLOBAL data);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Copies string `id` into buffer, truncated to max - 1 characters and
// terminated; returns the characters copied. max 0: buffer receives a
// read-only pointer to the text and the result is its length. A missing
// string gives 0 and ERROR_RESOURCE_NAME_NOT_FOUND.
int LoadStringW(HINSTANCE instance, UINT id, LPWSTR buffer, int max);

// The icon in the system's large size (32 x 32), or a system icon (IDI_*)
// when instance is null. Shared: DestroyIcon leaves it alive.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);
// IMAGE_ICON at cx x cy (0: LR_DEFAULTSIZE gives 32, else the largest image's
// size), from the nearest image, scaled when no image has that size.
// IMAGE_CURSOR with a null instance gives a system cursor. A missing id
// gives null and ERROR_RESOURCE_NAME_NOT_FOUND.
HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
BOOL DestroyIcon(HICON icon);
// System cursors only (IDC_*), with a null instance.
HCURSOR LoadCursorW(HINSTANCE instance, LPCWSTR name);
BOOL DestroyCursor(HCURSOR cursor);
