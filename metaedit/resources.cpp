// The editor's resources: title, icon and the main dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

using namespace platform::dlg;

// The ids tie this table to Aplikace: its message map and field access find the controls by them.
// Icon and control ids may share a number, as IDI_IKONA and IDC_OTEVRIT do with 201, because they
// are looked up separately.
const platform::ResourceTable& platform::program_resources() {
  // Built once, on the first call, so the returned reference stays valid. Positions are x, y,
  // width, height in dialog units: the preview ends at 7 + 194 = 201, 5 before the buttons at 206,
  // which end at 256, 7 short of the dialog's width.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Metaedit"}},
      .icons = {{IDI_IKONA, {"metaedit_32.png", "metaedit_48.png"}}},
      .dialogs = {{IDD_HLAVNI,
                   u"Dialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   263,
                   193,
                   {
                       defpushbutton(u"Konec", IDOK, 206, 114, 50, 14),
                       pushbutton(u"&Otevřít", IDC_OTEVRIT, 206, 7, 50, 14),
                       control(u"", IDC_NAHLED, u"STATIC", SS_OWNERDRAW, 7, 7, 194, 124),
                       pushbutton(u"&Uložit", IDC_ULOZIT, 206, 23, 50, 14),
                       rtext(u"Název:", IDC_STATIC, 7, 140, 35, 8),
                       pushbutton(u"&Zavřít", IDC_ZAVRIT, 206, 40, 50, 14),
                       edittext(IDC_NAZEV, 45, 137, 211, 14, ES_AUTOHSCROLL),
                       rtext(u"Autor", IDC_STATIC, 7, 158, 35, 8),
                       edittext(IDC_AUTOR, 45, 155, 211, 14, ES_AUTOHSCROLL),
                       rtext(u"Copyright:", IDC_STATIC, 7, 175, 35, 8),
                       edittext(IDC_COPYRIGHT, 45, 172, 211, 14, ES_AUTOHSCROLL),
                   }}},
  };
  return table;
}
