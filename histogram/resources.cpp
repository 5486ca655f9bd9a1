// The histogram program's resources: title, icon and menu.
#include <platform/resources.h>

#include "resource_ids.h"

// Defined inside the platform's own scope, so the body can name ResourceTable and menu_item
// without a qualifier, while the return type, standing before that scope opens, cannot.
const platform::ResourceTable& platform::program_resources() {
  // Built on the first call and kept until exit, so the returned reference stays valid. A menu
  // item acts only if its number also has a handler in Aplikace's message map.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Histogram"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Zavřít", ID_ZAVRIT),
                                         menu_separator(), menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"Zobrazit",
                             {menu_item(u"&Histogram", ID_HISTOGRAM),
                              menu_item(u"&Histogram vážený", ID_HISTOGRAM_VAZENY), menu_separator(),
                              menu_item(u"&Převod na stupně šedé", ID_SEDA),
                              menu_item(u"&Vážený převod na stupně šedé", ID_SEDA_VAZENA)})}}},
      .icons = {{IDI_IKONA, {"histogram_32.png", "histogram_48.png"}}},
  };
  return table;
}
