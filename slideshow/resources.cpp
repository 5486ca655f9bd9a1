// The program's resources: title, icon and the settings dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

// Supplies the texts, icons and dialog template under the numbers of resource_ids.h. The order of
// the controls is also the Tab order of those with WS_TABSTOP: interval, repetition, colour, OK,
// Storno. The swatch has SS_OWNERDRAW, so the dialog must paint it in answer to WM_DRAWITEM.
// ES_NUMBER limits typing to digits but sets no range, so OK still has to check for 1 to 999. Icon
// 201 and control 201 do not clash, being numbers of different kinds.
const platform::ResourceTable& platform::program_resources() {
  constexpr DWORD kVisible = WS_VISIBLE;
  // Built on the first call and kept, so the returned reference stays valid.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Slideshow"}},
      .icons = {{IDI_IKONA, {"slideshow_32.png", "slideshow_48.png"}}},
      .dialogs = {{IDD_NASTAVENI,
                   u"Dialog",
                   DS_SETFONT | DS_MODALFRAME | DS_CENTER | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   243,
                   62,
                   {
                       {u"STATIC", -1, u"Interval (v sekundách):", 7, 9, 76, 8, kVisible | SS_LEFT, 0},
                       {u"EDIT", IDC_INTERVAL, u"", 91, 7, 76, 14,
                        kVisible | WS_BORDER | WS_TABSTOP | ES_NUMBER | ES_AUTOHSCROLL, 0},
                       {u"BUTTON", IDC_OPAKOVAT, u"Cyklicky opakovat až do stisku klávesy <Esc>", 7, 25, 162, 10,
                        kVisible | WS_TABSTOP | BS_AUTOCHECKBOX, 0},
                       {u"BUTTON", IDC_VYBRAT_BARVU, u"Vybrat barvu pozadí", 7, 41, 133, 14,
                        kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                       {u"STATIC", IDC_VZOREK, u"", 144, 42, 92, 12, kVisible | SS_OWNERDRAW, 0},
                       {u"BUTTON", IDOK, u"OK", 186, 7, 50, 14, kVisible | WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                       {u"BUTTON", IDCANCEL, u"Storno", 186, 23, 50, 14, kVisible | WS_TABSTOP | BS_PUSHBUTTON, 0},
                   }}},
  };
  return table;
}
