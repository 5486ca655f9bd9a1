// Font families and fonts.
#include <cmath>
#include <cstring>

#include <platform/utf.h>

#include "gdiplus/drawing_objects.h"
#include "gdiplus/font_config.h"

using namespace Gdiplus;
using namespace platform;

namespace {

// Resolves the name before making anything, so the object stores the family that will really be
// used: "Arial" becomes "Liberation Sans" where the alias applies. The out pointer is written only
// on Ok.
GpStatus new_family(const std::string& name, GpFontFamily** family) {
  std::string resolved = resolve_font_family(name);
  if (resolved.empty()) return FontFamilyNotFound;
  auto* f = make_object<GpFontFamily>();
  if (!f) return OutOfMemory;
  f->name = resolved;
  *family = f;
  return Ok;
}

}  // namespace

GpStatus GdipCreateFontFamilyFromName(const WCHAR* name, GpFontCollection* fontCollection,
                                      GpFontFamily** fontFamily) {
  // Only the system's collection exists.
  if (!name || !fontFamily || fontCollection) return InvalidParameter;
  *fontFamily = nullptr;
  return new_family(to_utf8(name), fontFamily);
}

GpStatus GdipGetGenericFontFamilySansSerif(GpFontFamily** nativeFamily) {
  if (!nativeFamily) return InvalidParameter;
  return new_family("sans-serif", nativeFamily);
}

GpStatus GdipGetGenericFontFamilySerif(GpFontFamily** nativeFamily) {
  if (!nativeFamily) return InvalidParameter;
  return new_family("serif", nativeFamily);
}

GpStatus GdipGetGenericFontFamilyMonospace(GpFontFamily** nativeFamily) {
  if (!nativeFamily) return InvalidParameter;
  return new_family("monospace", nativeFamily);
}

GpStatus GdipGetFamilyName(const GpFontFamily* family, WCHAR name[32], LANGID) {
  if (!alive(family) || !name) return InvalidParameter;
  // The caller's buffer holds 32 units, so at most 31 are kept and the copy of size() + 1 brings
  // the terminating zero along: a 40-unit name fills the buffer exactly.
  std::u16string s = to_utf16(family->name).substr(0, 31);
  std::memcpy(name, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
  return Ok;
}

GpStatus GdipDeleteFontFamily(GpFontFamily* fontFamily) {
  if (!alive(fontFamily)) return InvalidParameter;
  destroy_object(fontFamily);
  return Ok;
}

GpStatus GdipCreateFont(const GpFontFamily* fontFamily, REAL emSize, INT style, INT unit, GpFont** font) {
  // NaN compares false with everything, so emSize <= 0 alone would let it through; hence the
  // separate test for a finite size.
  if (!alive(fontFamily) || !font || !std::isfinite(emSize) || emSize <= 0) return InvalidParameter;
  // The style bits combine freely: bold 1, italic 2, underline 4 and strikeout 8 make 15 the
  // highest valid value.
  if (style < 0 || style > (FontStyleBoldItalic | FontStyleUnderline | FontStyleStrikeout)) return InvalidParameter;
  if (unit < UnitWorld || unit > UnitMillimeter || unit == UnitDisplay) return InvalidParameter;
  auto* f = make_object<GpFont>();
  if (!f) return OutOfMemory;
  // The font takes the family's name, not a pointer to the family object.
  f->family = fontFamily->name;
  f->size = emSize;
  f->style = style;
  f->unit = Unit(unit);
  *font = f;
  return Ok;
}

// Gives the size as passed at creation, in the font's own unit; nothing is converted to pixels.
GpStatus GdipGetFontSize(GpFont* font, REAL* size) {
  if (!alive(font) || !size) return InvalidParameter;
  *size = font->size;
  return Ok;
}

GpStatus GdipDeleteFont(GpFont* font) {
  if (!alive(font)) return InvalidParameter;
  destroy_object(font);
  return Ok;
}
