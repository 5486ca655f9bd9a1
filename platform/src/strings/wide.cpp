// C string helpers on UTF-16 strings.
#include <climits>
#include <cstdlib>
#include <string>

#include <platform/strings.h>

namespace {
const char16_t kEmpty[] = u"";
// Lets null stand for an empty string in the comparisons, the number parsers and the lstr
// functions.
const char16_t* or_empty(const char16_t* s) { return s ? s : kEmpty; }

// Compares code units by value, not by the sorting rules of a language. Returns -1, 0 or 1.
int compare(const char16_t* a, const char16_t* b, size_t n, bool fold) {
  a = or_empty(a);
  b = or_empty(b);
  for (size_t i = 0; i < n; ++i) {
    char16_t ca = fold ? towlower16(a[i]) : a[i];
    char16_t cb = fold ? towlower16(b[i]) : b[i];
    // A string that ends first has 0 here and sorts before the longer one.
    if (ca != cb) return ca < cb ? -1 : 1;
    if (!ca) return 0;
  }
  return 0;
}

// Latin Extended-A pairs capital/small letters as even/odd code points, with
// the exceptions of U+0138 and the odd-even runs 0x139-0x148 and 0x179-0x17E.
bool latin_ext_a_pair_odd_upper(char16_t c) {
  // True where the capital is the odd code point; elsewhere in the block it is the even one.
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}
}  // namespace

char16_t towupper16(char16_t c) {
  if (c >= u'a' && c <= u'z') return c - 32;
  if (c < 0xE0) return c;
  // Latin-1 small letters lie 32 above their capitals, except that 0xF7 is the division sign, as
  // 0xD7 is the multiplication sign below.
  if (c <= 0xFE) return c == 0xF7 ? c : c - 32;
  // The capital of this letter lies outside Latin-1, so the offset of 32 does not apply.
  if (c == 0xFF) return 0x178;
  if (c >= 0x100 && c <= 0x17F) {
    // Dotless i becomes plain I, which lowers to plain i, so this step cannot be reversed.
    if (c == 0x131) return u'I';
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    // 0x17E lies in an odd-capital run and becomes 0x17D; 0x10D lies outside them and becomes
    // 0x10C by the next line.
    if (latin_ext_a_pair_odd_upper(c)) return (c % 2 == 0) ? c - 1 : c;
    return (c % 2 == 1) ? c - 1 : c;
  }
  return c;
}

char16_t towlower16(char16_t c) {
  if (c >= u'A' && c <= u'Z') return c + 32;
  if (c < 0xC0) return c;
  if (c <= 0xDE) return c == 0xD7 ? c : c + 32;
  // Must come before the pair rule, which would turn 0x178 into 0x179.
  if (c == 0x178) return 0xFF;
  if (c >= 0x100 && c <= 0x17F) {
    if (c == 0x130) return u'i';
    // These three have no partner within the block, so the pair rule must not touch them.
    if (c == 0x138 || c == 0x149 || c == 0x17F) return c;
    if (latin_ext_a_pair_odd_upper(c)) return (c % 2 == 1) ? c + 1 : c;
    return (c % 2 == 0) ? c + 1 : c;
  }
  return c;
}

size_t wcslen(const char16_t* s) {
  size_t n = 0;
  if (s)
    while (s[n]) ++n;
  return n;
}

char16_t* wcscpy(char16_t* dst, const char16_t* src) {
  char16_t* d = dst;
  while ((*d++ = *src++)) {
  }
  return dst;
}

// Fills the rest of n with zeros, but writes no closing zero when src has n or more units.
char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n) {
  size_t i = 0;
  for (; i < n && src[i]; ++i) dst[i] = src[i];
  for (; i < n; ++i) dst[i] = 0;
  return dst;
}

char16_t* wcscat(char16_t* dst, const char16_t* src) {
  wcscpy(dst + wcslen(dst), src);
  return dst;
}

// Unlike wcsncpy it closes the text in every case, so dst needs room for up to n units more and a
// zero.
char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n) {
  char16_t* d = dst + wcslen(dst);
  size_t i = 0;
  for (; i < n && src[i]; ++i) d[i] = src[i];
  d[i] = 0;
  return dst;
}

int wcscmp(const char16_t* a, const char16_t* b) { return compare(a, b, SIZE_MAX, false); }
int wcsncmp(const char16_t* a, const char16_t* b, size_t n) { return compare(a, b, n, false); }
int _wcsicmp(const char16_t* a, const char16_t* b) { return compare(a, b, SIZE_MAX, true); }
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n) { return compare(a, b, n, true); }

const char16_t* wcschr(const char16_t* s, char16_t c) {
  for (;; ++s) {
    // Tested before the end of the text, so a search for 0 finds the terminator.
    if (*s == c) return s;
    if (!*s) return nullptr;
  }
}
char16_t* wcschr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcschr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsrchr(const char16_t* s, char16_t c) {
  const char16_t* found = nullptr;
  for (;; ++s) {
    if (*s == c) found = s;
    if (!*s) return found;
  }
}
char16_t* wcsrchr(char16_t* s, char16_t c) {
  return const_cast<char16_t*>(wcsrchr(static_cast<const char16_t*>(s), c));
}

const char16_t* wcsstr(const char16_t* s, const char16_t* sub) {
  std::u16string_view hay(s), needle(sub);
  size_t at = hay.find(needle);
  // An empty sub is found at 0, so the result is s itself.
  return at == std::u16string_view::npos ? nullptr : s + at;
}
char16_t* wcsstr(char16_t* s, const char16_t* sub) {
  return const_cast<char16_t*>(wcsstr(static_cast<const char16_t*>(s), sub));
}

unsigned long wcstoul(const char16_t* s, char16_t** end, int base) {
  // Digits are ASCII, so the narrow parser does the work on an ASCII copy.
  std::string ascii;
  const char16_t* p = or_empty(s);
  // Copying stops at the first unit outside ASCII. One unit makes one byte, so an offset in the
  // copy is the same offset in s.
  for (; *p && *p < 0x80; ++p) ascii.push_back(static_cast<char>(*p));
  char* stop = nullptr;
  unsigned long v = std::strtoul(ascii.c_str(), &stop, base);
  // For text with nothing to parse, *end is the start of s; for a null s it points at kEmpty.
  if (end) *end = const_cast<char16_t*>(or_empty(s) + (stop - ascii.c_str()));
  return v;
}

long wcstol(const char16_t* s, char16_t** end, int base) {
  std::string ascii;
  const char16_t* p = or_empty(s);
  for (; *p && *p < 0x80; ++p) ascii.push_back(static_cast<char>(*p));
  char* stop = nullptr;
  // A number out of range gives LONG_MIN or LONG_MAX, as strtol does.
  long v = std::strtol(ascii.c_str(), &stop, base);
  if (end) *end = const_cast<char16_t*>(or_empty(s) + (stop - ascii.c_str()));
  return v;
}

long _wtol(const char16_t* s) { return wcstol(s, nullptr, 10); }
int _wtoi(const char16_t* s) {
  long v = _wtol(s);
  // Needed where long is wider than int: there "3000000000" gives INT_MAX instead of a wrapped
  // value.
  return v > INT_MAX ? INT_MAX : v < INT_MIN ? INT_MIN : static_cast<int>(v);
}

int lstrlenW(LPCWSTR s) { return static_cast<int>(wcslen(s)); }

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
  if (!dst) return nullptr;
  return wcscpy(dst, or_empty(src));
}

LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int max) {
  if (!dst || max <= 0) return dst;
  src = or_empty(src);
  int i = 0;
  // max includes the closing zero, so max 4 copies "abc" out of "abcdef".
  for (; i < max - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) {
  if (!dst) return nullptr;
  return wcscat(dst, or_empty(src));
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) { return compare(a, b, SIZE_MAX, false); }
int lstrcmpiW(LPCWSTR a, LPCWSTR b) { return compare(a, b, SIZE_MAX, true); }
