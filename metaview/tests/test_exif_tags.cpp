/*
 * Checks how raw metadata items become labelled rows of Czech text. Most tests are tables of
 * cases: PropertyBlock lays the bytes out in one buffer, describe_one hands its only item to
 * describe_item, and the joined "label|value" or "none" is compared with the expected string.
 * Tests with several items call block_rows instead and flatten its rows with show. Expected
 * strings are UTF-8, while the accented text in the items is stored as code-page bytes. The item
 * pointer and the size come from build(), so it has to run before either is used.
 */
#include <gtest/gtest.h>
#include <locale.h>
#include <platform/utf.h>

#include <string>

#include "metaview/tags/exif_tags.h"
#include "property_block.h"

using metaview::block_rows;
using metaview::describe_item;
using metaview::reduce_fraction;

namespace {
struct Row {
  std::u16string label, value;
};

// The brackets show where a row begins and ends, so one string comparison covers the number of
// rows, their order and their texts, including empty values.
std::string show(const std::vector<metaview::TagRow>& rows) {
  std::string s;
  for (auto& r : rows) s += "[" + platform::to_utf8(r.label.str()) + "|" + platform::to_utf8(r.value.str()) + "]";
  return s;
}

// The one row a block of a single item gives, or "none".
std::string describe_one(PropertyBlock& b) {
  // Built in a statement of its own because size() is set by build(); as arguments of one call the
  // two could be evaluated in either order, and the size could still be 0.
  const PropertyItem* items = b.build();
  // Filled with a marker so that a rejected item can be seen to leave both outputs alone; empty
  // strings would not reveal that they had been cleared.
  CString label = u"untouched", value = u"untouched";
  if (!describe_item(items, b.count(), b.size(), 0, label, value)) {
    EXPECT_EQ(label, u"untouched");
    EXPECT_EQ(value, u"untouched");
    return "none";
  }
  return platform::to_utf8(label.str()) + "|" + platform::to_utf8(value.str());
}
}  // namespace

// The fraction rules differ by tag. Exposure time stays a reduced fraction (10/2000 gives 1/200,
// 30/10 gives 3/1). The f-number becomes a decimal when the numerator is the larger term (28/10
// gives 2.8) and otherwise stays a fraction (10/10 gives 1/1, 5/10 gives 1/2). Flash depends on
// bit 0: 0x0019 has it set, 0x0010 does not. ISO 0xC800 must be read unsigned to give 51200. Tags
// 0x829A and 0x9204 share the label "Expozice".
TEST(ExifTags, LabelsAndValueTexts) {
  struct Case {
    const char* what;
    PropertyBlock block;
    std::string row;
  } cases[] = {
      {"description", PropertyBlock().add_text(0x010E, "Z\xE1pad slunce"), "Popis obrázku|Západ slunce"},
      {"model", PropertyBlock().add_text(0x0110, "EOS 20D"), "Fotoaparát|EOS 20D"},
      {"artist", PropertyBlock().add_text(0x013B, "Jan"), "Autor|Jan"},
      {"thumbnail width", PropertyBlock().add_long(0x5013, 160), "Šířka náhledu|160"},
      {"copyright", PropertyBlock().add_text(0x8298, "(c) 2006"), "Copyright|(c) 2006"},
      {"date kept as stored", PropertyBlock().add_text(0x9004, "2006:07:14 18:30:05"), "Vytvořeno|2006:07:14 18:30:05"},
      {"empty text", PropertyBlock().add(0x0110, PropertyTagTypeASCII, {0}), "Fotoaparát|"},
      {"zero-length text", PropertyBlock().add(0x0110, PropertyTagTypeASCII, {}), "Fotoaparát|"},
      {"exposure 1/250", PropertyBlock().add_rational(0x829A, 1, 250), "Expozice|1/250 sec."},
      {"exposure 10/2000", PropertyBlock().add_rational(0x829A, 10, 2000), "Expozice|1/200 sec."},
      {"exposure 4/6", PropertyBlock().add_rational(0x829A, 4, 6), "Expozice|2/3 sec."},
      {"exposure 2/3", PropertyBlock().add_rational(0x829A, 2, 3), "Expozice|2/3 sec."},
      {"exposure 10/10", PropertyBlock().add_rational(0x829A, 10, 10), "Expozice|1/1 sec."},
      {"exposure 30/10", PropertyBlock().add_rational(0x829A, 30, 10), "Expozice|3/1 sec."},
      {"exposure 6/4", PropertyBlock().add_rational(0x829A, 6, 4), "Expozice|3/2 sec."},
      {"exposure 12/18", PropertyBlock().add_rational(0x829A, 12, 18), "Expozice|2/3 sec."},
      {"f-number 28/10", PropertyBlock().add_rational(0x829D, 28, 10), "Clona|2.8"},
      {"f-number 4/1", PropertyBlock().add_rational(0x829D, 4, 1), "Clona|4.0"},
      {"f-number 10/10", PropertyBlock().add_rational(0x829D, 10, 10), "Clona|1/1"},
      {"f-number 5/10", PropertyBlock().add_rational(0x829D, 5, 10), "Clona|1/2"},
      {"program 0", PropertyBlock().add_short(0x8822, 0), "Program expozice|Nedefinováno"},
      {"program 1", PropertyBlock().add_short(0x8822, 1), "Program expozice|Manuální"},
      {"program 2", PropertyBlock().add_short(0x8822, 2), "Program expozice|Normální"},
      {"program 3", PropertyBlock().add_short(0x8822, 3), "Program expozice|Priorita clony"},
      {"program 4", PropertyBlock().add_short(0x8822, 4), "Program expozice|Priorita expozice"},
      {"program 5", PropertyBlock().add_short(0x8822, 5), "Program expozice|Kreativní program"},
      {"program 6", PropertyBlock().add_short(0x8822, 6), "Program expozice|Akční program"},
      {"program 7", PropertyBlock().add_short(0x8822, 7), "Program expozice|Režim portrét"},
      {"program 8", PropertyBlock().add_short(0x8822, 8), "Program expozice|Režim krajina"},
      {"program 9", PropertyBlock().add_short(0x8822, 9), "Program expozice|Nedefinováno"},
      {"ISO 100", PropertyBlock().add_short(0x8827, 100), "ISO|100"},
      {"ISO 51200", PropertyBlock().add_short(0x8827, 0xC800), "ISO|51200"},
      {"aperture value", PropertyBlock().add_rational(0x9202, 50, 10), "Hodnota clony|5.000"},
      {"brightness", PropertyBlock().add_rational(0x9203, -3, 2), "Jas|-1.500"},
      {"bias", PropertyBlock().add_rational(0x9204, -2, 3), "Expozice|-0.667"},
      {"max aperture", PropertyBlock().add_rational(0x9205, 30, 10), "Max. clona|3.000"},
      {"metering 0", PropertyBlock().add_short(0x9207, 0), "Metoda měření|Neznámá"},
      {"metering 1", PropertyBlock().add_short(0x9207, 1), "Metoda měření|Průměr"},
      {"metering 2", PropertyBlock().add_short(0x9207, 2), "Metoda měření|Zdůraznění středu"},
      {"metering 3", PropertyBlock().add_short(0x9207, 3), "Metoda měření|Bodové"},
      {"metering 4", PropertyBlock().add_short(0x9207, 4), "Metoda měření|Vícebodové"},
      {"metering 5", PropertyBlock().add_short(0x9207, 5), "Metoda měření|Rastr"},
      {"metering 6", PropertyBlock().add_short(0x9207, 6), "Metoda měření|Část"},
      {"metering 255", PropertyBlock().add_short(0x9207, 255), "Metoda měření|Jiná"},
      {"light 0", PropertyBlock().add_short(0x9208, 0), "Zdroj zvětla|Neznámý"},
      {"light 1", PropertyBlock().add_short(0x9208, 1), "Zdroj zvětla|Denní světlo"},
      {"light 2", PropertyBlock().add_short(0x9208, 2), "Zdroj zvětla|Fluorescenční"},
      {"light 3", PropertyBlock().add_short(0x9208, 3), "Zdroj zvětla|Tungsten"},
      {"light 17", PropertyBlock().add_short(0x9208, 17), "Zdroj zvětla|Standardní světlo A"},
      {"light 18", PropertyBlock().add_short(0x9208, 18), "Zdroj zvětla|Standardní světlo B"},
      {"light 19", PropertyBlock().add_short(0x9208, 19), "Zdroj zvětla|Standardní světlo C"},
      {"light 20", PropertyBlock().add_short(0x9208, 20), "Zdroj zvětla|D55"},
      {"light 21", PropertyBlock().add_short(0x9208, 21), "Zdroj zvětla|D65"},
      {"light 22", PropertyBlock().add_short(0x9208, 22), "Zdroj zvětla|D75"},
      {"light 4", PropertyBlock().add_short(0x9208, 4), "Zdroj zvětla|neurčeno"},
      {"light 23", PropertyBlock().add_short(0x9208, 23), "Zdroj zvětla|neurčeno"},
      {"flash 0x0001", PropertyBlock().add_short(0x9209, 0x0001), "Blesk|S bleskem"},
      {"flash 0x0019", PropertyBlock().add_short(0x9209, 0x0019), "Blesk|S bleskem"},
      {"flash 0x0000", PropertyBlock().add_short(0x9209, 0x0000), "Blesk|Bez blesku"},
      {"flash 0x0010", PropertyBlock().add_short(0x9209, 0x0010), "Blesk|Bez blesku"},
      {"focal length", PropertyBlock().add_rational(0x920A, 50, 1), "Ohnisková vzdálenost|50.00 mm"},
      {"focal length 173/10", PropertyBlock().add_rational(0x920A, 173, 10), "Ohnisková vzdálenost|17.30 mm"},
      // Outside the table: no row.
      {"maker", PropertyBlock().add_text(0x010F, "Canon"), "none"},
      {"capture date", PropertyBlock().add_text(0x9003, "2006:07:14 18:30:05"), "none"},
      {"shutter speed", PropertyBlock().add_rational(0x9201, 8, 1), "none"},
      {"subject distance", PropertyBlock().add_rational(0x9206, 3, 1), "none"},
  };
  for (auto& c : cases) EXPECT_EQ(describe_one(c.block), c.row) << c.what;
}

// The declared type must not change the reading. ISO 0x0001C800 keeps 0xC800, which is 51200, and
// flash 0x00010000 keeps 0, so bit 0 is clear. The bytes FD FF FF FF are -3 when read signed, and
// over 2 that gives -1.500; read unsigned they would give a value above two billion.
TEST(ExifTags, TheTagDecidesNotTheType) {
  struct Case {
    const char* what;
    PropertyBlock block;
    std::string row;
  } cases[] = {
      // A SHORT tag stored as LONG: its low 16 bits.
      {"ISO as LONG", PropertyBlock().add(0x8827, PropertyTagTypeLong, PropertyBlock::le32(0x0001C800)), "ISO|51200"},
      {"flash as LONG", PropertyBlock().add(0x9209, PropertyTagTypeLong, PropertyBlock::le32(0x00010000)),
       "Blesk|Bez blesku"},
      // A text tag stored as BYTE, a rational tag stored as unsigned RATIONAL.
      {"model as BYTE", PropertyBlock().add(0x0110, PropertyTagTypeByte, {'A', 'b', 0, 'c'}), "Fotoaparát|Ab"},
      {"rational read signed",
       PropertyBlock().add(0x9203, PropertyTagTypeRational, {0xFD, 0xFF, 0xFF, 0xFF, 2, 0, 0, 0}), "Jas|-1.500"},
      // Only the first value of a multi-value item counts.
      {"two shorts", PropertyBlock().add(0x8827, PropertyTagTypeShort, {100, 0, 200, 0}), "ISO|100"},
  };
  for (auto& c : cases) EXPECT_EQ(describe_one(c.block), c.row) << c.what;
}

TEST(ExifTags, TextIsWindows1250) {
  // "Žluťoučký kůň" in the code page, then an unterminated text cut by its length.
  PropertyBlock a;
  // 0x8E is a continuation byte in UTF-8 and cannot begin a character, so these bytes are not
  // valid UTF-8 and leave only the code page.
  a.add(0x013B, PropertyTagTypeASCII, {0x8E, 'l', 'u', 0x9D, 'o', 'u', 0xE8, 'k', 0xFD, ' ', 'k', 0xF9, 0xF2, 0});
  EXPECT_EQ(describe_one(a), "Autor|Žluťoučký kůň");
  PropertyBlock b;
  // All four bytes go into the buffer but the item claims 2, so 'c' and 'd' lie right behind the
  // text and must not appear.
  b.add(0x8298, PropertyTagTypeASCII, {'a', 'b', 'c', 'd'}, 2);
  EXPECT_EQ(describe_one(b), "Copyright|ab");
}

// A zero denominator leaves the fraction as text instead of dividing, and the unit still follows,
// as in "50/0 mm". INT32_MIN with -1 matters because that quotient does not fit in 32 bits and the
// division traps on some processors. INT32_MAX over 1 needs double precision: a float would round
// it to 2147483648.
TEST(ExifTags, ZeroTermsNeverFail) {
  struct Case {
    PROPID id;
    int32_t n, d;
    std::string row;
  } cases[] = {
      {0x829A, 0, 1, "Expozice|0/1 sec."},
      {0x829A, 1, 0, "Expozice|1/0 sec."},
      {0x829A, 0, 0, "Expozice|0/0 sec."},
      {0x829D, 0, 1, "Clona|0/1"},
      {0x829D, 5, 0, "Clona|5/0"},
      {0x9203, 3, 0, "Jas|3/0"},
      {0x9204, 0, 0, "Expozice|0/0"},
      {0x920A, 50, 0, "Ohnisková vzdálenost|50/0 mm"},
      // Extreme terms.
      {0x829A, -1, INT32_MIN, "Expozice|-1/-2147483648 sec."},
      {0x829A, INT32_MIN, -1, "Expozice|-2147483648/-1 sec."},
      {0x829D, INT32_MIN, -1, "Clona|-2147483648/-1"},
      {0x829D, INT32_MAX, 1, "Clona|2147483647.0"},
  };
  for (auto& c : cases) {
    PropertyBlock b;
    b.add_rational(c.id, c.n, c.d);
    EXPECT_EQ(describe_one(b), c.row) << c.n << "/" << c.d;
  }
}

// Both terms are divided by a common factor, sign included: -2/6 becomes 1/-3, divided by -2,
// whereas -4/6 stays as it is although 2 divides both. A zero first term is left alone, so 0/5
// does not become 0/1. The pair 2147483646 and 2147483647 are neighbours and so share no factor.
TEST(ExifTags, ReduceFraction) {
  struct Case {
    int32_t s, l, rs, rl;
  } cases[] = {
      {1, 250, 1, 250},  {10, 2000, 1, 200}, {4, 6, 2, 3},     {2, 3, 2, 3},
      {10, 30, 1, 3},    {12, 18, 2, 3},     {6, 4, 3, 2},     {9, 12, 3, 4},
      {2147483646, 2147483647, 2147483646, 2147483647},  // coprime: the search finds nothing
      {1073741824, 2147483646, 536870912, 1073741823},
      {0, 5, 0, 5},      {-2, 6, 1, -3},     {-4, 6, -4, 6},  // no k for a negative smaller term
      {4, -6, 2, -3},
      {-1, INT32_MIN, 1, INT32_MIN},  // the quotient 2^31 wraps; it must not trap
  };
  for (auto& c : cases) {
    // The function changes its arguments in place, so it works on copies and the failure message
    // can still name the original fraction.
    int32_t s = c.s, l = c.l;
    reduce_fraction(s, l);
    EXPECT_EQ(s, c.rs) << c.s << "/" << c.l;
    EXPECT_EQ(l, c.rl) << c.s << "/" << c.l;
  }
}

// Repeated tags are neither merged nor overwritten: both ISO items give a row. The 0x010F item
// gives none and leaves no gap between its neighbours.
TEST(ExifTags, RowsInBlockOrderWithDuplicates) {
  PropertyBlock b;
  b.add_rational(0x829A, 1, 60)
      .add_text(0x010F, "Maker")
      .add_text(0x0110, "Model")
      .add_short(0x8827, 200)
      .add_short(0x8827, 400)
      .add_rational(0x9204, 0, 1);
  const PropertyItem* items = b.build();
  EXPECT_EQ(show(block_rows(items, b.count(), b.size())),
            "[Expozice|1/60 sec.][Fotoaparát|Model][ISO|200][ISO|400][Expozice|0.000]");
  EXPECT_TRUE(block_rows(items, 0, b.size()).empty());
  // The count claims three items but the size is 0, so the size has to be checked before the null
  // pointer is read.
  EXPECT_TRUE(block_rows(nullptr, 3, 0).empty());
}

TEST(ExifTags, DecimalPointIsAFullStopInAnyLocale) {
  const char* comma = nullptr;
  // A failed setlocale returns null and leaves the locale unchanged, so the names are tried until
  // one succeeds, and the skip below leaves nothing to restore.
  for (const char* name : {"cs_CZ.UTF-8", "cs_CZ.utf8", "de_DE.UTF-8", "de_DE.utf8"})
    if (!comma) comma = setlocale(LC_ALL, name);
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma installed";
  PropertyBlock b;
  b.add_rational(0x829D, 28, 10).add_rational(0x920A, 173, 10);
  const PropertyItem* items = b.build();
  // The rows must be formatted while the comma locale is active; comparing the finished string can
  // wait.
  const std::string rows = show(block_rows(items, b.count(), b.size()));
  // The locale belongs to the whole process, so it is put back before other tests run.
  setlocale(LC_ALL, "C");
  EXPECT_EQ(rows, "[Clona|2.8][Ohnisková vzdálenost|17.30 mm]") << comma;
}

// PropertyBlock's buffer runs one to eight zero bytes past the size it reports, so a small
// overread would not crash but show up as a wrong row: the 7-byte rational completed with a zero
// would read as 50/1 and give "50.00 mm" instead of "none". The length 0xFFFFFFFF is positive in
// add()'s 64-bit parameter, so it is stored rather than taken for the default -1.
TEST(ExifTags, ShortOrLyingItemsReadNothingOutsideTheirBytes) {
  struct Case {
    const char* what;
    PropertyBlock block;
    std::string row;
  } cases[] = {
      {"rational of 4 bytes", PropertyBlock().add(0x829A, PropertyTagTypeRational, {1, 0, 0, 0}), "none"},
      {"rational of 7 bytes", PropertyBlock().add(0x920A, PropertyTagTypeRational, {50, 0, 0, 0, 1, 0, 0}), "none"},
      {"empty SHORT", PropertyBlock().add(0x8827, PropertyTagTypeShort, {}), "none"},
      {"SHORT of 1 byte", PropertyBlock().add(0x9209, PropertyTagTypeShort, {1}), "none"},
      {"LONG of 3 bytes", PropertyBlock().add(0x5013, PropertyTagTypeLong, {1, 2, 3}), "none"},
      {"length shorter than the bytes", PropertyBlock().add(0x8827, PropertyTagTypeShort, {100, 0}, 1), "none"},
      // Lengths beyond the buffer: only the buffer's bytes are read.
      {"absurd length", PropertyBlock().add(0x8827, PropertyTagTypeShort, {100, 0}, 0xFFFFFFFF), "ISO|100"},
      {"absurd length, rational cut", PropertyBlock().add(0x829A, PropertyTagTypeRational, {1, 0, 0, 0}, 0x7FFFFFFF),
       "none"},
      {"unterminated text at the buffer end", PropertyBlock().add(0x0110, PropertyTagTypeASCII, {'a', 'b'}, 1000),
       "Fotoaparát|ab"},
  };
  for (auto& c : cases) EXPECT_EQ(describe_one(c.block), c.row) << c.what;

  // A value pointer outside the buffer is never followed.
  PropertyBlock b;
  b.add_text(0x0110, "Model").add_short(0x8827, 100);
  auto* items = const_cast<PropertyItem*>(b.build());
  static const char elsewhere[] = "outside";
  // The built items are patched in place. The outcome depends on the tag: a text item whose bytes
  // cannot be reached keeps its row with an empty value, while a SHORT without its two bytes gives
  // no row.
  items[0].value = const_cast<char*>(elsewhere);
  items[1].value = nullptr;
  EXPECT_EQ(show(block_rows(items, b.count(), b.size())), "[Fotoaparát|]");
  // An item array longer than the buffer: the items past its end are not read.
  EXPECT_TRUE(block_rows(items, 5, sizeof(PropertyItem) - 1).empty());
  // Two items have the indices 0 and 1, so index 2 is the first one outside the array.
  CString label, value;
  EXPECT_FALSE(describe_item(items, 2, b.size(), 2, label, value));
}
