/*
 * Holds rules that need no window handle: finding a registration switch in a command line, placing
 * a centred window, and reading a number from dialog text. It also supplies the instance handle of
 * the binary it is linked into.
 */
#include <climits>

#include <platform/atl_helpers.h>
#include <platform/strings.h>

namespace platform {

namespace {
bool word_is(const WCHAR* word, const WCHAR* name) {
  size_t n = wcslen(name);
  // The first n characters must match without regard to case before word[n] is read, so the read
  // cannot pass the terminator. The check on that character rejects longer words such as
  // "RegServerX".
  if (_wcsnicmp(word, name, n) != 0) return false;
  WCHAR after = word[n];
  return after == 0 || after == u' ' || after == u'\t';
}
}  // namespace

bool has_registration_switch(const WCHAR* command_line) {
  if (!command_line) return false;
  // Every '-' or '/' starts a word, even inside another word (a path).
  for (const WCHAR* p = command_line; *p; ++p) {
    if (*p != u'-' && *p != u'/') continue;
    if (word_is(p + 1, u"UnregServer") || word_is(p + 1, u"RegServer")) return true;
  }
  return false;
}

POINT center_position(const RECT& window, const RECT& reference, const RECT& work) {
  LONG w = window.right - window.left, h = window.bottom - window.top;
  // A window 200 wide over a reference from 0 to 1000 gets x = 500 - 100 = 400, which is then kept
  // within the work area.
  LONG x = (reference.left + reference.right) / 2 - w / 2;
  LONG y = (reference.top + reference.bottom) / 2 - h / 2;
  if (x < work.left) x = work.left;
  else if (x + w > work.right) x = work.right - w;
  if (y < work.top) y = work.top;
  else if (y + h > work.bottom) y = work.bottom - h;
  return {x, y};
}

UINT parse_dialog_int(const WCHAR* text, bool is_signed, BOOL* ok) {
  auto fail = [&] {
    if (ok) *ok = FALSE;
    return 0u;
  };
  if (!text) return fail();
  const WCHAR* p = text;
  while (*p == u' ') ++p;
  bool negative = false;
  if (is_signed && *p == u'-') {
    negative = true;
    ++p;
  }
  if (*p < u'0' || *p > u'9') return fail();
  unsigned long long v = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) {
    v = v * 10 + (*p - u'0');
    // Checking after each digit keeps v small enough that the next multiplication by 10 cannot
    // overflow 64 bits.
    if (v > 0xFFFFFFFFull) return fail();
  }
  while (*p == u' ') ++p;
  if (*p) return fail();
  if (is_signed) {
    // The negative range reaches one further, so "-2147483648" is accepted and "2147483648" fails.
    // "-5" returns 0xFFFFFFFB, which the caller casts back to a signed value.
    if (negative ? v > 0x80000000ull : v > static_cast<unsigned long long>(INT_MAX)) return fail();
    if (ok) *ok = TRUE;
    return static_cast<UINT>(negative ? -static_cast<long long>(v) : static_cast<long long>(v));
  }
  if (ok) *ok = TRUE;
  return static_cast<UINT>(v);
}

// An address inside the binary this code is linked into (the program, or a
// shared library), so that GetModuleFileNameW of the instance names it.
namespace {
const char module_marker = 0;
}
HINSTANCE module_instance() { return reinterpret_cast<HINSTANCE>(const_cast<char*>(&module_marker)); }

}  // namespace platform
