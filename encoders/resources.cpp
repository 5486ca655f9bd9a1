// The codec listing's resources: title, icon and the main dialog.
#include <platform/dialogs.h>
#include <platform/resources.h>

#include "resource_ids.h"

using namespace platform::dlg;

// The table is built on the first call and lives until the program ends, so the returned reference
// stays valid. In the dialog, the edit field ends at 7 + 194 = 201, three units above the button
// at 204. Both end at 290 across (7 + 283 and 240 + 50), which leaves a margin of 7 in the width
// of 297.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Encoders"}},
      .icons = {{IDI_IKONA, {"encoders_32.png", "encoders_48.png"}}},
      .dialogs = {{IDD_HLAVNI,
                   u"Dialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT | DS_FIXEDSYS,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   297,
                   225,
                   {
                       defpushbutton(u"&Zavřít", IDOK, 240, 204, 50, 14),
                       edittext(IDC_VYPIS, 7, 7, 283, 194,
                                ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_HSCROLL | WS_VSCROLL),
                       ltext(u"Ukázka seznamu kodeků GDI+", IDC_STATIC, 7, 210, 153, 8),
                   }}},
  };
  return table;
}
