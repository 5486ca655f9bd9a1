// The metadata viewer's resources: title, menu and icon.
#include <platform/resources.h>

#include "resource_ids.h"

// The table is built on the first call and the same object is returned afterwards. Its menu items
// carry the command ids that Aplikace's message map routes to handlers.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Metaview"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Zavřít", ID_ZAVRIT),
                                          menu_separator(), menu_item(u"&Konec", ID_KONEC)})}}},
      .icons = {{IDI_IKONA, {"metaview_32.png", "metaview_48.png"}}},
  };
  return table;
}
