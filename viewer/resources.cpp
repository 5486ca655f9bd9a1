// The viewer's resources: title, icon, menu and the wood texture.
#include <platform/resources.h>

#include "resource_ids.h"

// The platform layer declares this function and the program defines it. The table is a local
// static, built on the first call, so the returned reference stays valid after the call.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Viewer"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"&Soubor", {menu_item(u"&Otevřít", ID_OTEVRIT), menu_item(u"&Zavřít", ID_ZAVRIT),
                                          menu_separator(), menu_item(u"&Konec", ID_KONEC)})}}},
      .icons = {{IDI_IKONA, {"viewer_32.png", "viewer_48.png"}}},
      .bitmaps = {{IDB_TEXTURA, "wood.png"}},
  };
  return table;
}
