#include "gdiplus/font_config.h"

#include "gdiplus/fonts_conf.h"

namespace platform {
namespace {

FcConfig* build_config() {
  FcConfig* config = FcConfigCreate();
  if (config && FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kFontsConf), FcFalse) &&
      FcConfigBuildFonts(config)) {
    FcFontSet* fonts = FcConfigGetFonts(config, FcSetSystem);
    if (fonts && fonts->nfont > 0) return config;
  }
  // Without the font packages, the system's own fonts are better than none.
  if (config) FcConfigDestroy(config);
  return FcInitLoadConfigAndFonts();
}

}  // namespace

FcConfig* layer_font_config() {
  static FcConfig* config = [] {
    FcConfig* c = build_config();
    // Also the process's default, which pango's default font map (GTK's
    // widgets) and cairo take: fontconfig then never builds the system's
    // configuration besides this one.
    if (c) FcConfigSetCurrent(c);
    return c;
  }();
  return config;
}

void use_layer_font_config() { layer_font_config(); }

std::string resolve_font_family(const std::string& family) {
  FcConfig* config = layer_font_config();
  if (!config || family.empty()) return {};
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcConfigSubstitute(config, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(config, pattern, &result);
  std::string found;
  // fontconfig always matches something; the name exists only when the match
  // is the name itself or a family its aliases put in its place.
  FcChar8* matched = nullptr;
  for (int m = 0; match && found.empty() && FcPatternGetString(match, FC_FAMILY, m, &matched) == FcResultMatch; ++m) {
    FcChar8* wanted = nullptr;
    for (int w = 0; FcPatternGetString(pattern, FC_FAMILY, w, &wanted) == FcResultMatch; ++w) {
      if (FcStrCmpIgnoreCase(matched, wanted) == 0) {
        found = reinterpret_cast<const char*>(matched);
        break;
      }
    }
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return found;
}

}  // namespace platform
