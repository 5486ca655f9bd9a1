/*
 * Converts dialog units to pixels, and numbers to and from the text of edit fields. The pixel
 * conversions all go through one rounding helper and take the base units as an argument; only
 * base_units asks the backend. The parser and the formatter share the signed flag, so a formatted
 * value parses back to the same bits when both use the same flag.
 */
#include "dialogs/dialog_units.h"

#include <cstdint>

#include "backend/backend.h"

namespace platform::dialogs {
namespace {

// MulDiv: a * b / c rounded half away from zero, in 64 bits.
int mul_div(int a, int b, int c) {
  int64_t p = static_cast<int64_t>(a) * b;
  // Half the divisor is added away from zero before the division truncates. 5 units at width 6 are
  // 30 / 4: (30 + 2) / 4 = 8, and -5 units give -8.
  int64_t half = c / 2;
  return static_cast<int>(p >= 0 ? (p + half) / c : (p - half) / c);
}

}  // namespace

BaseUnits base_units() {
  SIZE s = backend().dialog_base_units();
  return {static_cast<int>(s.cx), static_cast<int>(s.cy)};
}

// A horizontal unit is a quarter of the character width, a vertical one an eighth of its height:
// 50 units at height 13 are 650 / 8, rounded to 81.
int du_to_px_x(int du, BaseUnits b) { return mul_div(du, b.x, 4); }
int du_to_px_y(int du, BaseUnits b) { return mul_div(du, b.y, 8); }

RECT to_pixels(const RECT& du, BaseUnits b) {
  return {du_to_px_x(du.left, b), du_to_px_y(du.top, b), du_to_px_x(du.right, b),
          du_to_px_y(du.bottom, b)};
}

std::optional<UINT> parse_dialog_int(std::u16string_view text, bool is_signed) {
  size_t i = 0;
  while (i < text.size() && (text[i] == u' ' || text[i] == u'\t')) ++i;
  bool negative = false;
  if (is_signed && i < text.size() && text[i] == u'-') {
    negative = true;
    ++i;
  }
  // Fails for an empty text, for blanks alone and for a lone minus sign.
  if (i == text.size()) return std::nullopt;
  uint64_t value = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + static_cast<uint64_t>(c - u'0');
    // Checked after each digit, so the value stays below 2^32 before the next multiplication and a
    // long text cannot overflow the 64 bits.
    if (value > 0xFFFFFFFFull) return std::nullopt;
  }
  if (is_signed) {
    // The negative range reaches one further: "-2147483648" parses, "2147483648" does not.
    if (negative ? value > 0x80000000ull : value > 0x7FFFFFFFull) return std::nullopt;
    int64_t v = negative ? -static_cast<int64_t>(value) : static_cast<int64_t>(value);
    return static_cast<UINT>(static_cast<int32_t>(v));
  }
  return static_cast<UINT>(value);
}

std::u16string format_dialog_int(UINT value, bool is_signed) {
  bool negative = is_signed && static_cast<int32_t>(value) < 0;
  // Widened before it is negated, because the positive of -2147483648 does not fit in 32 bits.
  uint64_t magnitude = negative ? static_cast<uint64_t>(-static_cast<int64_t>(static_cast<int32_t>(value)))
                                : value;
  std::u16string digits;
  // Runs at least once, so 0 is written as "0".
  do {
    digits.insert(digits.begin(), static_cast<char16_t>(u'0' + magnitude % 10));
    magnitude /= 10;
  } while (magnitude);
  if (negative) digits.insert(digits.begin(), u'-');
  return digits;
}

}  // namespace platform::dialogs
