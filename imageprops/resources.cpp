// The image properties program's resources: title, icon and the main dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

using namespace platform::dlg;

// Builds the table on the first call and returns the same static object afterwards, so the
// reference stays valid while the program runs. Each control row ends in x, y, width and height in
// dialog units. The label texts are placeholders that stay until the first image decodes and
// VypisSoubor replaces them by id. IDC_NAHLED has SS_OWNERDRAW, so the dialog receives WM_DRAWITEM
// for it; without that style OnDrawItem would not be asked to paint the preview.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Imageprops"}},
      .icons = {{IDI_IKONA, {"imageprops_32.png", "imageprops_48.png"}}},
      .dialogs = {{IDD_HLAVNI,
                   u"Dialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   279,
                   241,
                   {
                       defpushbutton(u"OK", IDOK, 222, 24, 50, 14),
                       pushbutton(u"Otevřít", IDC_OTEVRIT, 222, 7, 50, 14),
                       ltext(u"Rozměry: ???? x ????", IDC_ROZMERY, 7, 52, 210, 8),
                       ltext(u"Barevná hloubka: ?? bit", IDC_HLOUBKA, 7, 61, 210, 8),
                       ltext(u"Static", IDC_FORMAT, 7, 70, 210, 8),
                       ltext(u"Static", IDC_ROZLISENI, 7, 79, 210, 8),
                       control(u"", IDC_NAHLED, u"STATIC", SS_OWNERDRAW, 7, 93, 210, 141),
                       ltext(u"Static", IDC_NAZEV, 7, 7, 210, 8),
                       ltext(u"Static", IDC_VELIKOST, 7, 16, 210, 8),
                       ltext(u"Static", IDC_VYTVOREN, 7, 25, 210, 8),
                       ltext(u"Static", IDC_OTEVREN, 7, 34, 210, 8),
                       ltext(u"Static", IDC_ZMENEN, 7, 43, 210, 8),
                   }}},
  };
  return table;
}
