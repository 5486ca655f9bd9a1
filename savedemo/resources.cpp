// The saving program's resources: title, icon and menu.
#include <platform/resources.h>

#include "resource_ids.h"

// The command ids are the ones the window's message map routes: 32771, for example, reaches
// OnUlozitJpeg.
const platform::ResourceTable& platform::program_resources() {
  // Built on the first call and kept until the process ends, so the returned reference stays
  // valid.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Savedemo"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Uložit", ID_ULOZIT),
                                          menu_item(u"Uložit jako &JPEG", ID_ULOZIT_JPEG), menu_separator(),
                                          menu_item(u"&Konec", ID_KONEC)})}}},
      .icons = {{IDI_IKONA, {"savedemo_32.png", "savedemo_48.png"}}},
  };
  return table;
}
