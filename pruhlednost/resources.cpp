// The transparency program's resources: title, icon, menu and the wood texture.
#include <platform/resources.h>

#include "resource_ids.h"

// The table is built on the first call and the same object is returned after that. Each command id
// here has to have an entry in Aplikace's message map, which chooses the handler by id; the labels
// play no part in that.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Pruhlednost"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Uložit", ID_ULOZIT),
                                          menu_separator(), menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"&Průhlednost", {menu_item(u"&Přechod", ID_PRECHOD),
                                               menu_item(u"&Od středu", ID_OD_STREDU), menu_separator(),
                                               menu_item(u"&Zrušit průhlednost", ID_ZRUSIT)})}}},
      .icons = {{IDI_IKONA, {"pruhlednost_32.png", "pruhlednost_48.png"}}},
      .bitmaps = {{IDB_TEXTURA, "wood.png"}},
  };
  return table;
}
