// The program's resources: title, icon, the icon's menu and the display-mode
// dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

// Defines the platform's resource hook. The table is a local static, built on the first call and
// returned by reference on later ones, so the reference outlives the call. Menu ids must match the
// command handlers of Aplikace, and control ids those of DlgHlavni. A control id may equal a
// dialog or icon number, as 204 and 201 do, because controls are looked up within their dialog.
const platform::ResourceTable& platform::program_resources() {
  constexpr DWORD kVisible = WS_VISIBLE;
  // The list box has no LBS_SORT, so entries keep the enumeration order that DlgHlavni's
  // index-based records need. BS_AUTOCHECKBOX flips the box before its click is reported, so
  // OnFiltr already reads the new state. The texts left empty are filled when the dialog opens. No
  // button has IDCANCEL; it comes from Esc and the close box.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Displayctl Demo"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"Menu", {menu_item(u"Spustit spořič obrazovky", ID_SPUSTIT_SPORIC),
                                       menu_item(u"Úsporný režim monitoru", ID_USPORNY_REZIM),
                                       menu_separator(),
                                       menu_item(u"Povolit spořič obrazovky", ID_POVOLIT_SPORIC),
                                       menu_item(u"Povolit úsporný režim monitoru", ID_POVOLIT_USPORNY),
                                       menu_separator(),
                                       menu_item(u"Režimy obrazovky", ID_REZIMY),
                                       menu_separator(),
                                       menu_item(u"Konec", ID_KONEC)})}}},
      .icons = {{IDI_IKONA, {"displayctl_16.png", "displayctl_32.png"}}},
      .dialogs = {{IDD_HLAVNI,
                   u"Dialog",
                   DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   215,
                   212,
                   {
                       {u"BUTTON", IDOK, u"Zavřít", 158, 191, 50, 14, kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                       {u"STATIC", -1, u"Aktuální nastavení monitoru:", 7, 7, 201, 8, kVisible | SS_LEFT, 0},
                       {u"STATIC", IDC_AKTUALNI, u"", 7, 16, 201, 8, kVisible | SS_LEFT, 0},
                       {u"STATIC", IDC_POCET, u"", 7, 28, 201, 8, kVisible | SS_LEFT, 0},
                       {u"LISTBOX", IDC_REZIMY, u"", 7, 39, 201, 135,
                        kVisible | LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, 0},
                       {u"BUTTON", IDC_POUZE_PODPOROVANE, u"Pouze režimy podporované monitorem", 7, 177, 138, 10,
                        kVisible | BS_AUTOCHECKBOX | WS_TABSTOP, 0},
                       {u"BUTTON", IDC_PREPNOUT, u"Přepnout na vybraný", 7, 191, 87, 14,
                        kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                   }}},
  };
  return table;
}
