// The graphics samples' resources: title, icon, menu and the wood texture.
#include <platform/resources.h>

#include "resource_ids.h"

const platform::ResourceTable& platform::program_resources() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Each menu item's id must match a command handler in the window's message map, or
  // choosing it does nothing.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Ukázky grafiky v GDI+"}},
      .menus = {{IDR_MENU,
                 {menu_popup(u"Program", {menu_item(u"&Konec", ID_KONEC)}),
                  menu_popup(u"Co Kreslit?", {menu_item(u"Čáry", ID_CARY), menu_item(u"Plochy", ID_PLOCHY),
                                              menu_item(u"Text", ID_TEXT)})}}},
      .icons = {{IDI_IKONA, {"grafika_32.png", "grafika_48.png"}}},
      .bitmaps = {{IDB_TEXTURA, "wood.png"}},
  };
  return table;
}
