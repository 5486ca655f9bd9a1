/*
 * Turns raw file and image facts into Czech label lines; the numeric ones are formatted in a local
 * CString and copied out through text_of, so the result does not depend on that buffer.
 */
#include "info_lines.h"

#include <platform/atl.h>
#include <platform/shell.h>

namespace imageprops {
namespace {

std::u16string text_of(const CString& s) { return std::u16string(static_cast<const WCHAR*>(s)); }

}  // namespace

std::u16string time_line(const WCHAR* label, const SYSTEMTIME& t) {
  CString radek(label);
  // The precision in %.2d gives the hour at least two digits, so 9:05 comes out as 09:5.
  radek.AppendFormat(u"%d.%d.%d  %.2d:%d", t.wDay, t.wMonth, t.wYear, t.wHour, t.wMinute);
  return text_of(radek);
}

std::u16string size_line(DWORD bytes) {
  WCHAR velikost[40] = {};
  // The shell function picks the unit and rounds, so 5000 bytes become a figure in kilobytes.
  StrFormatByteSizeW(bytes, velikost, 40);
  CString radek;
  radek.Format(u"Velikost: %s", velikost);
  return text_of(radek);
}

std::u16string dimensions_line(UINT width, UINT height) {
  CString radek;
  radek.Format(u"Rozměry: %d x %d", static_cast<int>(width), static_cast<int>(height));
  return text_of(radek);
}

std::u16string depth_line(Gdiplus::PixelFormat format) {
  CString radek;
  // For PixelFormat24bppRGB, 0x21808, the shift leaves 0x218 and the mask 0x18, which is 24.
  radek.Format(u"Barevná hloubka: %d bit", static_cast<int>((format >> 8) & 0xFF));
  return text_of(radek);
}

std::u16string format_line(const GUID& raw) {
  static const struct {
    const GUID* format;
    const WCHAR* name;
  } kNames[] = {
      {&ImageFormatBMP, u"Bitmapa"},
      {&ImageFormatEMF, u"EMF - rozšířený metasoubor"},
      {&ImageFormatGIF, u"GIF"},
      {&ImageFormatIcon, u"Ikona"},
      {&ImageFormatJPEG, u"JPEG"},
      {&ImageFormatPNG, u"PNG"},
      {&ImageFormatTIFF, u"TIFF"},
      {&ImageFormatWMF, u"WMF - metasoubor"},
  };
  std::u16string radek = u"Formát: ";
  // GUIDs are compared by value, not by address.
  for (const auto& n : kNames)
    if (*n.format == raw) return radek + n.name;
  return radek;
}

std::u16string resolution_line(float horizontal, float vertical) {
  CString radek;
  radek.Format(u"Rozlišení: %d x %d bodů na palec", static_cast<int>(horizontal), static_cast<int>(vertical));
  return text_of(radek);
}

}  // namespace imageprops
