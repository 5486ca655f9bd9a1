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
  LPCWSTR m = mode;
  while (*m == u'/') ++m;
  while (*m == u'-') ++m;
  for (; *m; ++m) words.mode += towlower16(*m);
  return words;
}

ModeChoice choose_mode(LPCWSTR arguments) {
  ModeWords words = split_mode_words(arguments);
  ModeChoice choice;
  if (words.mode == u"s") {
    choice.mode = Mode::FullScreen;
  } else if (words.mode == u"p") {
    HWND parent = reinterpret_cast<HWND>(static_cast<INT_PTR>(_wtol(words.next)));
    if (IsWindow(parent)) {
      choice.mode = Mode::Preview;
      choice.parent = parent;
    } else {
      choice.mode = Mode::FullScreen;
    }
  }
  return choice;
}

}  // namespace screensaver
