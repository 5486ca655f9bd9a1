// The handler's resources: its registration scripts and its type library.
#include <platform/resources.h>

#include "identifiers.h"

const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .data = {{u"REGISTRY", IDR_SLIDEMENU_APPID, "slidemenu_appid.rgs"},
               {u"REGISTRY", IDR_SLIDEMENU, "slidemenu.rgs"},
               {u"TYPELIB", 1, "slidemenu.idl"}},
  };
  return table;
}
