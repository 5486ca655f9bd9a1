// printf-style formatting for UTF-16 format strings. Numbers go through the C
// library's own formatter in the "C" locale, so widths, flags and precision
// behave exactly as C's and the decimal point is always a full stop.
#include <locale.h>

#include <cstdio>
#include <cstring>
#include <string>

#include <platform/strings.h>
#include <platform/utf.h>

namespace platform {
namespace {

locale_t c_locale() {
  // Created once, on first use, and kept for the life of the process.
  static locale_t loc = newlocale(LC_ALL_MASK, "C", nullptr);
  return loc;
}

void append_ascii(std::u16string& out, const char* s) {
  // The cast stops bytes above 0x7F from being sign-extended into wrong UTF-16 units.
  for (; *s; ++s) out.push_back(static_cast<unsigned char>(*s));
}

// Formats one numeric conversion with the C library; `spec` is the narrow
// conversion specification, the value is passed on.
template <typename T>
void append_number(std::u16string& out, const std::string& spec, T value) {
  // uselocale changes only the calling thread. The old locale must be put back at the end, or
  // later output of this thread would lose its own number format.
  locale_t old = uselocale(c_locale());
  char small[128];
  int n = std::snprintf(small, sizeof small, spec.c_str(), value);
  // n is the full length without the zero, so a result of 128 characters or more, as from
  // "%.200f", is formatted again into a string of exact size. A negative n appends nothing.
  if (n >= 0 && static_cast<size_t>(n) < sizeof small) {
    append_ascii(out, small);
  } else if (n > 0) {
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), spec.c_str(), value);
    append_ascii(out, big.c_str());
  }
  uselocale(old);
}

void append_padded(std::u16string& out, std::u16string_view text, int width, bool left) {
  // Width is a minimum and never cuts: width 5 with "ab" adds 3 spaces, while -1 (no width given)
  // adds none.
  size_t pad = width > 0 && static_cast<size_t>(width) > text.size() ? width - text.size() : 0;
  if (!left) out.append(pad, u' ');
  out.append(text);
  if (left) out.append(pad, u' ');
}

}  // namespace

void append_format(std::u16string& out, const WCHAR* format, va_list args_in) {
  if (!format) return;
  va_list args;
  // Arguments are taken from a copy, so the caller's list is not advanced.
  va_copy(args, args_in);
  const WCHAR* p = format;
  while (*p) {
    if (*p != u'%') {
      out.push_back(*p++);
      continue;
    }
    // Remembers the '%' so that an unfinished or unknown specification can be copied out as
    // written.
    const WCHAR* start = p++;
    if (*p == u'%') {
      out.push_back(u'%');
      ++p;
      continue;
    }
    std::string flags;
    while (*p == u'-' || *p == u'+' || *p == u' ' || *p == u'#' || *p == u'0')
      flags.push_back(static_cast<char>(*p++));
    bool left = flags.find('-') != std::string::npos;
    int width = -1;
    if (*p == u'*') {
      width = va_arg(args, int);
      // As in C, a negative width from '*' means left alignment: -8 becomes the flag '-' and width
      // 8.
      if (width < 0) {
        left = true;
        flags.push_back('-');
        width = -width;
      }
      ++p;
    } else if (*p >= u'0' && *p <= u'9') {
      width = 0;
      while (*p >= u'0' && *p <= u'9') width = width * 10 + (*p++ - u'0');
    }
    int precision = -1;
    if (*p == u'.') {
      ++p;
      precision = 0;
      if (*p == u'*') {
        // A negative value fails the >= 0 tests below and so counts as no precision, as in C.
        precision = va_arg(args, int);
        ++p;
      } else {
        while (*p >= u'0' && *p <= u'9') precision = precision * 10 + (*p++ - u'0');
      }
    }
    // Length: 0 int, 1 char, 2 short, 3 long, 4 long long, 5 size_t, 6 long double.
    int length = 0;
    bool narrow_text = false, wide_text = false;
    if (*p == u'h') {
      ++p;
      length = 2;
      // Whether h means a short integer or narrow text is settled only by the conversion letter,
      // so both are noted.
      narrow_text = true;
      if (*p == u'h') { ++p; length = 1; }
    } else if (*p == u'l') {
      ++p;
      length = 3;
      wide_text = true;
      if (*p == u'l') { ++p; length = 4; }
    } else if (*p == u'w') {
      ++p;
      wide_text = true;
    } else if (*p == u'L') {
      ++p;
      length = 6;
    } else if (*p == u'z' || *p == u'j' || *p == u't') {
      ++p;
      // p has already moved on, hence the look back at the letter. Length 5 is read as ptrdiff_t
      // or size_t, depending on the conversion's sign.
      length = *(p - 1) == u'j' ? 4 : 5;
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      // I64 and I32 must be tried before the bare I, which would otherwise take the letter and
      // leave the digit as the conversion.
      p += 3;
      length = 4;
    } else if (p[0] == u'I' && p[1] == u'3' && p[2] == u'2') {
      p += 3;
      length = 0;
    } else if (*p == u'I') {
      ++p;
      length = 5;
    }
    WCHAR conv = *p;
    if (!conv) {
      out.append(start, p);
      break;
    }
    ++p;
    // The specification is rebuilt because the C library need not know I64 or w, and '*' values
    // are already read. "%05hd" becomes "%05lld", with the value widened to match.
    std::string spec = "%" + flags;
    if (width >= 0) spec += std::to_string(width);
    if (precision >= 0) spec += "." + std::to_string(precision);
    switch (conv) {
      case u'd':
      case u'i': {
        long long v;
        // The type read must match what the caller passed, or all later arguments shift. char and
        // short arrive promoted to int.
        if (length == 3) v = va_arg(args, long);
        else if (length == 4) v = va_arg(args, long long);
        else if (length == 5) v = static_cast<long long>(va_arg(args, ptrdiff_t));
        else v = va_arg(args, int);
        // Cuts the promoted value back to the size named in the format: 300 with %hhd prints 44.
        if (length == 1) v = static_cast<signed char>(v);
        if (length == 2) v = static_cast<short>(v);
        append_number(out, spec + "ll" + static_cast<char>(conv), v);
        break;
      }
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        unsigned long long v;
        if (length == 3) v = va_arg(args, unsigned long);
        else if (length == 4) v = va_arg(args, unsigned long long);
        else if (length == 5) v = va_arg(args, size_t);
        else v = va_arg(args, unsigned int);
        if (length == 1) v = static_cast<unsigned char>(v);
        if (length == 2) v = static_cast<unsigned short>(v);
        append_number(out, spec + "ll" + static_cast<char>(conv), v);
        break;
      }
      case u'f':
      case u'F':
      case u'e':
      case u'E':
      case u'g':
      case u'G':
      case u'a':
      case u'A':
        if (length == 6)
          append_number(out, spec + "L" + static_cast<char>(conv), va_arg(args, long double));
        else
          append_number(out, spec + static_cast<char>(conv), va_arg(args, double));
        break;
      case u'p':
        append_number(out, spec + "p", va_arg(args, void*));
        break;
      case u'c':
      case u'C': {
        // Read as int because of promotion; %c and %C both output one UTF-16 unit, whatever the
        // length prefix.
        WCHAR c = static_cast<WCHAR>(va_arg(args, int));
        append_padded(out, std::u16string_view(&c, 1), width, left);
        break;
      }
      case u's':
      case u'S': {
        // %s is UTF-16 unless written %hs; %S is narrow unless written %ls.
        bool narrow = conv == u'S' ? !wide_text : narrow_text;
        std::u16string text;
        if (narrow) {
          const char* s = va_arg(args, const char*);
          text = s ? to_utf16(s) : u"(null)";
        } else {
          const WCHAR* s = va_arg(args, const WCHAR*);
          // The text is read up to its zero before the precision applies, so "%.3s" still needs a
          // terminated string.
          text = s ? std::u16string(s) : u"(null)";
        }
        // Precision counts UTF-16 units, after any conversion from narrow text.
        if (precision >= 0 && static_cast<size_t>(precision) < text.size()) text.resize(precision);
        append_padded(out, text, width, left);
        break;
      }
      // The argument is consumed to keep later ones in step, but nothing is stored through it.
      case u'n':
        (void)va_arg(args, void*);
        break;
      default:
        // Not a conversion: keep the text as written.
        out.append(start, p);
        break;
    }
  }
  va_end(args);
}

}  // namespace platform
