// The program's resources: title, icon, the preview photograph and the
// settings dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

// Hands the platform layer one table that is built on the first call and kept until the process
// ends, so the returned reference stays valid.
const platform::ResourceTable& platform::program_resources() {
  constexpr DWORD kVisible = WS_VISIBLE;
  // The four numbers after each control's text are x, y, width and height in dialog units. The
  // folder box starts at 33 and is 261 wide, so it ends at 294, one unit before its button at 295;
  // that button ends at 313, leaving a margin of 7 in the width of 320. The order of the controls
  // is also their tab order.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Screensaver"}},
      .icons = {{IDI_IKONA, {"screensaver_32.png", "screensaver_48.png"}}},
      .bitmaps = {{IDB_NAHLED, "preview.png"}},
      .dialogs = {{IDD_NASTAVENI,
                   u"Dialog",
                   DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   320,
                   66,
                   {
                       {u"STATIC", -1, u"Složka:", 7, 10, 24, 8, kVisible | SS_LEFT, 0},
                       {u"EDIT", IDC_SLOZKA, u"", 33, 7, 261, 14,
                        kVisible | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, 0},
                       {u"BUTTON", IDC_VYBRAT_SLOZKU, u"...", 295, 7, 18, 14, kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                       {u"STATIC", -1, u"Interval (v sekundách):", 7, 28, 76, 8, kVisible | SS_LEFT, 0},
                       {u"EDIT", IDC_INTERVAL, u"", 87, 26, 40, 14,
                        kVisible | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 0},
                       {u"BUTTON", IDC_VYBRAT_BARVU, u"Vybrat barvu pozadí", 7, 45, 90, 14,
                        kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                       {u"BUTTON", IDOK, u"OK", 209, 45, 50, 14, kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                       {u"BUTTON", IDCANCEL, u"Storno", 263, 45, 50, 14, kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                   }}},
  };
  return table;
}
