// The display-modes program's resources: title, icon and menu.
#include <platform/resources.h>

#include "resource_ids.h"

// Builds the table on the first call and returns the same one afterwards. The view items' ids must
// stay within ID_PODLE_OKNA to ID_RUZNA_KVALITA, the range the window's message map sends to
// OnRezim; an id outside it would not reach that handler.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Viewmodes"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor",
                             {menu_item(u"&Otevřít", ID_OTEVRIT), menu_separator(), menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"&Zobrazení",
                             {menu_item(u"Podle okna", ID_PODLE_OKNA), menu_item(u"Roztáhnout", ID_ROZTAHNOUT),
                              menu_item(u"Cached bitmap", ID_CACHED_BITMAP),
                              menu_item(u"Různá kvalita", ID_RUZNA_KVALITA)})}}},
      .icons = {{IDI_IKONA, {"viewmodes_32.png", "viewmodes_48.png"}}},
  };
  return table;
}
