/*
 * Opens the text module on the first call and keeps its table, or the null of a failed load, for
 * later calls.
 */
#include <cstdio>

#include "core/modules.h"
#include "text/text_module.h"

namespace platform::text {

const Calls* calls() {
  static const Calls* loaded = [] {
    std::string why;
    auto* c = static_cast<const Calls*>(module_symbol(PLATFORM_TEXT_MODULE, "platform_text_calls", &why));
    if (!c) std::fprintf(stderr, "platform: cannot load the text module: %s\n", why.c_str());
    return c;
  }();
  return loaded;
}

}  // namespace platform::text
