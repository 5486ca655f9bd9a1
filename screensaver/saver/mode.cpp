/*
 * Turns command-line text into a mode and an optional target window. The first two words are cut
 * out, the mode word is normalised and compared, and a handle is parsed and checked with IsWindow
 * before it becomes the parent. An unknown mode word leaves the default, settings.
 */
#include "saver/mode.h"

#include <platform/strings.h>
#include <platform/user.h>

namespace screensaver {

namespace {
bool separates(WCHAR c) { return c == u' ' || c == u':'; }

// The next word at or after `*p`, moving `*p` past it.
CString next_word(LPCWSTR* p) {
  LPCWSTR s = *p;
  while (*s && separates(*s)) ++s;
  LPCWSTR start = s;
  while (*s && !separates(*s)) ++s;
  *p = s;
  return CString(start, static_cast<int>(s - start));
}
}  // namespace

ModeWords split_mode_words(LPCWSTR arguments) {
  ModeWords words;
  LPCWSTR p = arguments ? arguments : u"";
  CString mode = next_word(&p);
  words.next = next_word(&p);
  // Slashes go before hyphens: "/-s" becomes "s", but "-/s" becomes "/s", which matches no mode.
  LPCWSTR m = mode;
  while (*m == u'/') ++m;
  while (*m == u'-') ++m;
  for (; *m; ++m) words.mode += towlower16(*m);
  return words;
}

HWND parse_handle(LPCWSTR word) {
  if (!word || !*word) return nullptr;
  LPCWSTR digits = word;
  int base = 10;
  // "0x1092" is read from "1092" in base 16 and gives 4242; "010" stays decimal and gives 10.
  if (word[0] == u'0' && (word[1] == u'x' || word[1] == u'X')) digits = word + 2, base = 16;
  // No sign, no blank: wcstoul would take those.
  const WCHAR first = *digits;
  bool digit = first >= u'0' && first <= u'9';
  if (base == 16) digit = digit || (towlower16(first) >= u'a' && towlower16(first) <= u'f');
  if (!digit) return nullptr;
  WCHAR* end = nullptr;
  unsigned long value = wcstoul(digits, &end, base);
  // Text left over, as in "12ab", rejects the whole word; zero would be the null handle.
  if (!end || *end || value == 0) return nullptr;
  return reinterpret_cast<HWND>(static_cast<UINT_PTR>(value));
}

namespace {
HWND existing(HWND h) { return h && IsWindow(h) ? h : nullptr; }
}  // namespace

ModeChoice choose_mode(LPCWSTR arguments, LPCWSTR saver_window) {
  ModeWords words = split_mode_words(arguments);
  ModeChoice choice;
  if (words.mode == u"s" || words.mode == u"root") {
    choice.mode = Mode::FullScreen;
    choice.parent = existing(parse_handle(saver_window));
  } else if (words.mode == u"window-id") {
    choice.mode = Mode::FullScreen;
    choice.parent = existing(parse_handle(words.next));
  } else if (words.mode == u"p") {
    if (HWND parent = existing(parse_handle(words.next))) {
      choice.mode = Mode::Preview;
      choice.parent = parent;
    } else {
      choice.mode = Mode::FullScreen;
    }
  }
  return choice;
}

}  // namespace screensaver
