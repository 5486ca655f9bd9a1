// The stamper's resources: title, icon and the main dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

using namespace platform::dlg;

// Hands the platform layer one table holding the title, icon files and dialog template, built on
// the first call and reused afterwards. Positions and sizes are dialog units scaled by the 8-point
// font, not pixels. The folder edit spans x 7 to 237, exactly where its button begins, so widening
// one means shifting the other.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Stamper"}},
      .icons = {{IDI_IKONA, {"stamper_32.png", "stamper_48.png"}}},
      .dialogs = {{IDD_HLAVNI,
                   u"Dialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   294,
                   74,
                   {
                       defpushbutton(u"Zavřít", IDOK, 237, 53, 50, 14),
                       ltext(u"Složka s obrázky:", IDC_STATIC, 7, 7, 56, 8),
                       edittext(IDC_SLOZKA, 7, 17, 230, 14, ES_AUTOHSCROLL),
                       pushbutton(u"Vybrat", IDC_VYBRAT, 237, 17, 50, 14),
                       pushbutton(u"Zpracovat", IDC_ZPRACOVAT, 237, 34, 50, 14),
                   }}},
  };
  return table;
}
