// The information lines' texts.
#include <gtest/gtest.h>

#include "imageprops/info_lines.h"

namespace {

// Value-initialised, so the weekday, seconds and milliseconds that no case sets are zero rather
// than indeterminate.
SYSTEMTIME at(WORD day, WORD month, WORD year, WORD hour, WORD minute) {
  SYSTEMTIME t{};
  t.wDay = day;
  t.wMonth = month;
  t.wYear = year;
  t.wHour = hour;
  t.wMinute = minute;
  return t;
}

// Single-digit hours and minutes appear together and apart, so padding the wrong field, or both,
// fails at least one case.
TEST(ImagepropsLines, TimesPadTheHourOnly) {
  const struct {
    SYSTEMTIME time;
    const char16_t* line;
  } cases[] = {
      {at(7, 3, 2006, 9, 5), u"Vytvořen: 7.3.2006  09:5"},
      {at(7, 3, 2006, 14, 30), u"Vytvořen: 7.3.2006  14:30"},
      {at(31, 12, 1999, 14, 5), u"Vytvořen: 31.12.1999  14:5"},
      {at(1, 1, 2024, 0, 0), u"Vytvořen: 1.1.2024  00:0"},
  };
  for (const auto& c : cases) EXPECT_EQ(imageprops::time_line(u"Vytvořen: ", c.time), c.line);
}

// The depth counts all bits of a pixel, alpha included, so the ARGB format reads 32; the indexed
// formats cover depths below a full byte per channel.
TEST(ImagepropsLines, DepthIsTheBitsOfThePixelFormat) {
  const struct {
    Gdiplus::PixelFormat format;
    const char16_t* line;
  } cases[] = {
      {PixelFormat24bppRGB, u"Barevná hloubka: 24 bit"},
      {PixelFormat32bppARGB, u"Barevná hloubka: 32 bit"},
      {PixelFormat8bppIndexed, u"Barevná hloubka: 8 bit"},
      {PixelFormat1bppIndexed, u"Barevná hloubka: 1 bit"},
  };
  for (const auto& c : cases) EXPECT_EQ(imageprops::depth_line(c.format), c.line);
}

// The expected names are spelled out here instead of read from the table, so a swapped pair of
// rows shows up.
TEST(ImagepropsLines, FormatNamesByRawFormat) {
  const struct {
    GUID format;
    const char16_t* line;
  } cases[] = {
      {ImageFormatBMP, u"Formát: Bitmapa"},
      {ImageFormatEMF, u"Formát: EMF - rozšířený metasoubor"},
      {ImageFormatGIF, u"Formát: GIF"},
      {ImageFormatIcon, u"Formát: Ikona"},
      {ImageFormatJPEG, u"Formát: JPEG"},
      {ImageFormatPNG, u"Formát: PNG"},
      {ImageFormatTIFF, u"Formát: TIFF"},
      {ImageFormatWMF, u"Formát: WMF - metasoubor"},
      {GUID{}, u"Formát: "},  // outside the table
  };
  for (const auto& c : cases) EXPECT_EQ(imageprops::format_line(c.format), c.line);
}

TEST(ImagepropsLines, DimensionsAndTruncatedResolution) {
  EXPECT_EQ(imageprops::dimensions_line(3008, 2000), u"Rozměry: 3008 x 2000");
  EXPECT_EQ(imageprops::resolution_line(72.0f, 72.0f), u"Rozlišení: 72 x 72 bodů na palec");
  // 71.99 tells truncation from rounding, which would give 72.
  EXPECT_EQ(imageprops::resolution_line(96.0f, 71.99f), u"Rozlišení: 96 x 71 bodů na palec");
  // rfind from position 0 can match only at the start, making this a prefix test. The unit's
  // wording is left to the shell function, so only the digits are checked after it.
  EXPECT_EQ(imageprops::size_line(500).rfind(u"Velikost: ", 0), 0u);
  EXPECT_NE(imageprops::size_line(500).find(u"500"), std::u16string::npos);
}

}  // namespace
