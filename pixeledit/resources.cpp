// The pixel editor's resources: title, icon and menu.
#include <platform/resources.h>

#include "resource_ids.h"

// The table is built on the first call and the same object is returned afterwards. Each menu
// item's id comes back as the command that the message map routes to its handler, and an ampersand
// marks the item's keyboard mnemonic.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"pixeledit"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Uložit", ID_ULOZIT),
                                          menu_item(u"&Zavřít", ID_ZAVRIT), menu_separator(),
                                          menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"Úpr&avy", {menu_item(u"N&egativ", ID_NEGATIV), menu_item(u"&Stupně šedé", ID_SEDA),
                                          menu_item(u"&Kostky", ID_KOSTKY)})}}},
      .icons = {{IDI_IKONA, {"pixeledit_32.png", "pixeledit_48.png"}}},
  };
  return table;
}
