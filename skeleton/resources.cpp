// The program's resources: title, menu and icon.
#include <platform/resources.h>

#include "resource_ids.h"

const platform::ResourceTable& platform::program_resources() {
  // Built on the first call and kept for the whole run, so the returned reference stays valid.
  static const ResourceTable table{
      .strings = {{IDS_TITULEK, u"Skeleton"}},
      .menus = {{IDR_MENU, {menu_popup(u"&Program", {menu_item(u"&Konec", ID_KONEC)})}}},
      .icons = {{IDI_IKONA, {"skeleton_32.png", "skeleton_48.png"}}},
  };
  return table;
}
