// The layer's own font set: the fonts of the Debian font packages the project
// installs, and the family names programs ask for mapped onto them, so that
// text looks the same on every machine whatever else is installed.
#pragma once

#include <fontconfig/fontconfig.h>

#include <string>

namespace platform {

// Makes the layer's font set the process's fontconfig default, before a
// toolkit builds one of its own; once.
void use_layer_font_config();

// The layer's font set (null only when fontconfig has none at all); built
// once, lives for the process. The text module's font map stands on it.
FcConfig* layer_font_config();

// The family fontconfig gives for `family` (an alias resolved), or empty when
// the name is neither a family of the font set nor one of its aliases.
std::string resolve_font_family(const std::string& family);

}  // namespace platform
