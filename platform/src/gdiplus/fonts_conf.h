#pragma once

namespace platform {

// The layer's fontconfig configuration (XML).
extern const char* const kFontsConf;

}  // namespace platform
