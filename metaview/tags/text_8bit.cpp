#include "metaview/tags/text_8bit.h"

namespace metaview {
namespace {

// 0x80-0xFF. The five bytes the code page leaves unassigned (0x81, 0x83,
// 0x88, 0x90, 0x98) map to the control characters of the same value.
constexpr char16_t kHigh[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

// The UTF-8 sequence starting at s[i] (i < n): its code point and length, or
// length 0 when the bytes are not well-formed UTF-8 (overlong forms,
// surrogates and values past U+10FFFF are not).
size_t utf8_sequence(const uint8_t* s, size_t i, size_t n, char32_t* cp) {
  const uint8_t b = s[i];
  size_t len;
  char32_t min;
  if (b < 0x80) {
    *cp = b;
    return 1;
  } else if ((b & 0xE0) == 0xC0) {
    len = 2, min = 0x80, *cp = b & 0x1F;
  } else if ((b & 0xF0) == 0xE0) {
    len = 3, min = 0x800, *cp = b & 0x0F;
  } else if ((b & 0xF8) == 0xF0) {
    len = 4, min = 0x10000, *cp = b & 0x07;
  } else {
    return 0;
  }
  if (n - i < len) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((s[i + k] & 0xC0) != 0x80) return 0;
    *cp = (*cp << 6) | (s[i + k] & 0x3F);
  }
  if (*cp < min || *cp > 0x10FFFF || (*cp >= 0xD800 && *cp <= 0xDFFF)) return 0;
  return len;
}

}  // namespace

std::u16string decode_tag_text(const uint8_t* bytes, size_t length) {
  if (!bytes) return {};
  size_t n = 0;
  while (n < length && bytes[n] != 0) ++n;
  std::u16string out;
  bool wide = false;
  for (size_t i = 0; i < n;) {
    char32_t cp;
    const size_t len = utf8_sequence(bytes, i, n, &cp);
    if (len == 0) return decode_8bit_text(bytes, n);
    wide = wide || len > 1;
    if (cp >= 0x10000) {
      out += char16_t(0xD800 + ((cp - 0x10000) >> 10));
      out += char16_t(0xDC00 + ((cp - 0x10000) & 0x3FF));
    } else {
      out += char16_t(cp);
    }
    i += len;
  }
  return wide ? out : decode_8bit_text(bytes, n);
}

std::u16string decode_8bit_text(const uint8_t* bytes, size_t length) {
  std::u16string out;
  if (!bytes) return out;
  for (size_t i = 0; i < length && bytes[i] != 0; ++i)
    out += bytes[i] < 0x80 ? char16_t(bytes[i]) : kHigh[bytes[i] - 0x80];
  return out;
}

std::string encode_8bit_text(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c < 0x80) {
      out += char(c);
      continue;
    }
    char byte = '?';
    for (int k = 0; k < 128; ++k) {
      if (kHigh[k] == c) {
        byte = char(0x80 + k);
        break;
      }
    }
    out += byte;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
  }
  return out;
}

}  // namespace metaview
