/*
 * Turns a raw block of property items into labelled text rows. block_rows walks the items and
 * describe_item looks each id up in kTags, whose Kind picks both the way the bytes are read and
 * the way they are formatted. Every value passes through readable_value first, so the readers work
 * on a range already cut to the buffer and need only check that enough bytes remain. Numbers are
 * read low byte first, and nothing is kept between calls.
 */
#include "metaview/tags/exif_tags.h"

#include <cstring>
#include <numeric>

#include "metaview/tags/text_8bit.h"

namespace metaview {
namespace {

// The value bytes of one item that can be read safely.
struct Bytes {
  const uint8_t* data = nullptr;
  size_t size = 0;
};

// Gives the part of the value that lies inside both the item's length and the buffer. With a
// buffer of 100 bytes, a value at offset 90 claiming 20 bytes is cut to 10; a null pointer or one
// outside the buffer gives an empty range.
Bytes readable_value(const PropertyItem& item, const uint8_t* begin, const uint8_t* end) {
  auto* v = static_cast<const uint8_t*>(item.value);
  // Compared as addresses: a pointer outside the buffer is never dereferenced.
  auto at = reinterpret_cast<uintptr_t>(v);
  if (!v || at < reinterpret_cast<uintptr_t>(begin) || at >= reinterpret_cast<uintptr_t>(end)) return {};
  size_t room = size_t(reinterpret_cast<uintptr_t>(end) - at);
  return {v, item.length < room ? size_t(item.length) : room};
}

bool read_u16(const Bytes& b, uint16_t& out) {
  if (b.size < 2) return false;
  out = uint16_t(b.data[0] | (b.data[1] << 8));
  return true;
}

// Reads four bytes from offset `at`, built up singly so the data needs no alignment. read_rational
// calls it at 0 and 4 and so needs eight bytes in all.
bool read_u32(const Bytes& b, size_t at, uint32_t& out) {
  if (b.size < at + 4) return false;
  const uint8_t* p = b.data + at;
  out = uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
  return true;
}

bool read_rational(const Bytes& b, int32_t& n, int32_t& d) {
  uint32_t un, ud;
  if (!read_u32(b, 0, un) || !read_u32(b, 4, ud)) return false;
  n = int32_t(un);
  d = int32_t(ud);
  return true;
}

CString format(const WCHAR* fmt, ...) {
  CString s;
  va_list args;
  va_start(args, fmt);
  s.FormatV(fmt, args);
  va_end(args);
  return s;
}

// The texts begin at value 1, hence the shift by one; 0 and values above 8 get the fallback.
CString exposure_program_text(uint16_t v) {
  static const WCHAR* const texts[] = {u"Manuální",          u"Normální",      u"Priorita clony",
                                       u"Priorita expozice", u"Kreativní program", u"Akční program",
                                       u"Režim portrét",     u"Režim krajina"};
  return (v >= 1 && v <= 8) ? CString(texts[v - 1]) : CString(u"Nedefinováno");
}

CString metering_text(uint16_t v) {
  static const WCHAR* const texts[] = {u"Neznámá", u"Průměr",     u"Zdůraznění středu", u"Bodové",
                                       u"Vícebodové", u"Rastr", u"Část"};
  return v <= 6 ? CString(texts[v]) : CString(u"Jiná");
}

CString light_source_text(uint16_t v) {
  switch (v) {
    case 0: return u"Neznámý";
    case 1: return u"Denní světlo";
    case 2: return u"Fluorescenční";
    case 3: return u"Tungsten";
    case 17: return u"Standardní světlo A";
    case 18: return u"Standardní světlo B";
    case 19: return u"Standardní světlo C";
    case 20: return u"D55";
    case 21: return u"D65";
    case 22: return u"D75";
    default: return u"neurčeno";
  }
}

// reduce_fraction wants the smaller term first, so the arguments swap with the comparison while
// the output order stays n/d. 10/1000 becomes "1/100 sec." and 30/10 becomes "3/1 sec."; if the
// smaller term is zero, both are printed as stored.
CString exposure_time_text(int32_t n, int32_t d) {
  if ((n <= d ? n : d) == 0) return format(u"%d/%d sec.", n, d);
  if (n <= d)
    reduce_fraction(n, d);
  else
    reduce_fraction(d, n);
  return format(u"%d/%d sec.", n, d);
}

CString f_number_text(int32_t n, int32_t d) {
  if ((n <= d ? n : d) == 0) return format(u"%d/%d", n, d);
  // `d` is the smaller term here and the test above has ruled out zero, so the division is
  // defined. 28/10 gives "2.8", while a value of 1 or less stays a fraction.
  if (n > d) return format(u"%.1f", double(n) / double(d));
  reduce_fraction(n, d);
  return format(u"%d/%d", n, d);
}

// `unit` follows the number (" mm" for the focal length).
CString quotient_text(int32_t n, int32_t d, const WCHAR* number_format, const WCHAR* unit) {
  // A zero denominator shows the stored pair instead of dividing, still with its unit.
  if (d == 0) return format(u"%d/%d", n, d) + unit;
  return format(number_format, double(n) / double(d)) + unit;
}

// Selects a case in value_text; a new kind needs its own case there, or its tags give no row.
enum class Kind { Text, Long, Short, ExposureTime, FNumber, ExposureProgram, Quotient3, FocalLength, Metering, LightSource, Flash };

struct Tag {
  PROPID id;
  const WCHAR* label;
  Kind kind;
};

// Searched by id, so the order here does not affect the order of the rows, which follows the
// block.
constexpr Tag kTags[] = {
    {0x010E, u"Popis obrázku", Kind::Text},
    {0x0110, u"Fotoaparát", Kind::Text},
    {0x013B, u"Autor", Kind::Text},
    {0x5013, u"Šířka náhledu", Kind::Long},
    {0x8298, u"Copyright", Kind::Text},
    {0x829A, u"Expozice", Kind::ExposureTime},
    {0x829D, u"Clona", Kind::FNumber},
    {0x8822, u"Program expozice", Kind::ExposureProgram},
    {0x8827, u"ISO", Kind::Short},
    {0x9004, u"Vytvořeno", Kind::Text},
    {0x9202, u"Hodnota clony", Kind::Quotient3},
    {0x9203, u"Jas", Kind::Quotient3},
    {0x9204, u"Expozice", Kind::Quotient3},
    {0x9205, u"Max. clona", Kind::Quotient3},
    {0x9207, u"Metoda měření", Kind::Metering},
    {0x9208, u"Zdroj zvětla", Kind::LightSource},
    {0x9209, u"Blesk", Kind::Flash},
    {0x920A, u"Ohnisková vzdálenost", Kind::FocalLength},
};

// The value text of a tag, or false when the bytes it needs are not there.
bool value_text(Kind kind, const Bytes& b, CString& out) {
  uint16_t s;
  uint32_t l;
  int32_t n, d;
  switch (kind) {
    case Kind::Text:
      // Text cannot fail: with no readable bytes it is empty and the row is still listed, whereas
      // a number lacking bytes drops its row.
      out = CString(decode_tag_text(b.data, b.size));
      return true;
    case Kind::Long:
      if (!read_u32(b, 0, l)) return false;
      out = format(u"%d", int32_t(l));
      return true;
    case Kind::Short:
      if (!read_u16(b, s)) return false;
      out = format(u"%d", int(s));
      return true;
    case Kind::ExposureProgram:
      if (!read_u16(b, s)) return false;
      out = exposure_program_text(s);
      return true;
    case Kind::Metering:
      if (!read_u16(b, s)) return false;
      out = metering_text(s);
      return true;
    case Kind::LightSource:
      if (!read_u16(b, s)) return false;
      out = light_source_text(s);
      return true;
    case Kind::Flash:
      if (!read_u16(b, s)) return false;
      // Only the lowest bit decides; the other bits of the value are ignored.
      out = (s & 1) ? u"S bleskem" : u"Bez blesku";
      return true;
    case Kind::ExposureTime:
      if (!read_rational(b, n, d)) return false;
      out = exposure_time_text(n, d);
      return true;
    case Kind::FNumber:
      if (!read_rational(b, n, d)) return false;
      out = f_number_text(n, d);
      return true;
    case Kind::Quotient3:
      if (!read_rational(b, n, d)) return false;
      out = quotient_text(n, d, u"%.3f", u"");
      return true;
    case Kind::FocalLength:
      if (!read_rational(b, n, d)) return false;
      out = quotient_text(n, d, u"%.2f", u" mm");
      return true;
  }
  return false;
}

}  // namespace

void reduce_fraction(int32_t& smaller, int32_t& larger) {
  // Also keeps the remainder below from dividing by zero.
  if (smaller == 0) return;
  // 64-bit, so that the most negative term divided by -1 cannot trap.
  const int64_t s = smaller, l = larger;
  if (l % s == 0) {
    larger = int32_t(l / s);
    smaller = 1;
    return;
  }
  // 2 and 3 are prime, so once they fail to divide `l` they share no factor with it. A negative
  // `s` that does not divide `l` stops here too and stays unreduced.
  if (s < 4) return;  // no k from s / 2 down to 2
  // The search from s / 2 down to 2 stops at the largest common divisor not
  // above s / 2, which is the greatest common divisor since s does not divide l.
  const int64_t k = std::gcd(s, l < 0 ? -l : l);
  if (k >= 2) {
    smaller = int32_t(s / k);
    larger = int32_t(l / k);
  }
}

bool describe_item(const PropertyItem* block, UINT count, UINT block_size, UINT index, CString& label,
                   CString& value) {
  if (!block || index >= count) return false;
  const auto* begin = reinterpret_cast<const uint8_t*>(block);
  const uint8_t* end = begin + block_size;
  // The item itself must lie inside the buffer.
  if ((size_t(index) + 1) * sizeof(PropertyItem) > block_size) return false;
  PropertyItem item;
  // Copied out rather than read in place, so the block does not have to be aligned for
  // PropertyItem.
  memcpy(&item, begin + size_t(index) * sizeof(PropertyItem), sizeof item);
  for (const Tag& tag : kTags) {
    if (tag.id != item.id) continue;
    // Filled first and assigned only on success, which keeps the caller's label and value
    // untouched when the bytes fall short.
    CString text;
    if (!value_text(tag.kind, readable_value(item, begin, end), text)) return false;
    label = tag.label;
    value = text;
    return true;
  }
  return false;
}

// Items that describe_item refuses are skipped without ending the walk, so there may be fewer rows
// than `count`; a null block gives none.
std::vector<TagRow> block_rows(const PropertyItem* block, UINT count, UINT block_size) {
  std::vector<TagRow> rows;
  for (UINT i = 0; i < count; ++i) {
    TagRow row;
    if (describe_item(block, count, block_size, i, row.label, row.value)) rows.push_back(std::move(row));
  }
  return rows;
}

}  // namespace metaview
