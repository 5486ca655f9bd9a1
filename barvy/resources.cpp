// The colours program's resources: title, icon, menu and the wood texture.
#include <platform/resources.h>

#include "resource_ids.h"

// The menu items carry the ids that Aplikace's message map handles; an item whose id has no entry
// there would do nothing when chosen.
const platform::ResourceTable& platform::program_resources() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Barvy"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Program", {menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"&Funkce", {menu_item(u"Základní barvy", ID_ZAKLADNI),
                                          menu_item(u"Barevný přechod", ID_PRECHOD), menu_separator(),
                                          menu_item(u"Vybrat průhlednou barvu", ID_VYBRAT),
                                          menu_item(u"Přidat průhlednou barvu", ID_PRIDAT)})}}},
      .icons = {{IDI_IKONA, {"barvy_32.png", "barvy_48.png"}}},
      .bitmaps = {{IDB_TEXTURA, "wood.png"}},
  };
  return table;
}
