/*
 * Implements CString on top of one std::u16string, s_, with signed int positions and lengths at
 * its interface. Editing calls change s_ in place or build a new text first and then move it in,
 * while Left, Right and Mid return copies. Allocation failures inside guarded and refused
 * arguments leave as CAtlException through AtlThrow. A caller that writes through GetBuffer must
 * call ReleaseBuffer afterwards to make the length match the text again.
 */
#include <algorithm>
#include <new>
#include <stdexcept>

#include <platform/atl_string.h>
#include <platform/resources.h>

void AtlThrow(HRESULT hr) { throw CAtlException(hr); }

void AtlThrowLastWin32() {
  DWORD e = GetLastError();
  // A last error of 0 would convert to a success code, so E_FAIL is thrown instead.
  AtlThrow(e ? HRESULT_FROM_WIN32(e) : E_FAIL);
}

namespace {
// Allocation failures inside std::u16string become the library's exception.
template <typename F>
auto guarded(F&& f) -> decltype(f()) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    AtlThrow(E_OUTOFMEMORY);
  } catch (const std::length_error&) {
    AtlThrow(E_OUTOFMEMORY);
  }
}

const char16_t kWhite[] = u" \t\r\n\v\f";

// wcschr also finds the terminator, so c == 0 is ruled out first; otherwise trimming would strip
// null characters held in the text.
bool contains(const WCHAR* chars, WCHAR c) { return chars && c && wcschr(chars, c) != nullptr; }
}  // namespace

// Takes exactly length units, so embedded nulls are kept and s needs no terminator. A null s gives
// an empty string whatever the non-negative length.
CString::CString(const WCHAR* s, int length) {
  if (length < 0) AtlThrow(E_INVALIDARG);
  if (s) guarded([&] { s_.assign(s, static_cast<size_t>(length)); });
}

CString::CString(WCHAR c, int repeat) {
  if (repeat > 0) guarded([&] { s_.assign(static_cast<size_t>(repeat), c); });
}

void CString::assign(const WCHAR* s) {
  if (!s) {
    s_.clear();
    return;
  }
  // Assigning a pointer into our own text must keep working.
  guarded([&] { s_ = std::u16string(s); });
}

WCHAR CString::GetAt(int i) const {
  // An index equal to the length is allowed and reads the terminating null. SetAt refuses that
  // index, because the terminator must not be overwritten.
  if (i < 0 || i > GetLength()) AtlThrow(E_INVALIDARG);
  return s_.c_str()[i];
}

void CString::SetAt(int i, WCHAR c) {
  if (i < 0 || i >= GetLength()) AtlThrow(E_INVALIDARG);
  s_[static_cast<size_t>(i)] = c;
}

WCHAR* CString::GetBuffer() { return s_.data(); }

// Grows the text itself, padded with nulls, so GetLength() counts the padding until ReleaseBuffer
// cuts it off. Text already longer than min_length keeps its length.
WCHAR* CString::GetBuffer(int min_length) {
  if (min_length < 0) AtlThrow(E_INVALIDARG);
  if (static_cast<size_t>(min_length) > s_.size())
    guarded([&] { s_.resize(static_cast<size_t>(min_length), u'\0'); });
  return s_.data();
}

// Unlike GetBuffer(int), this also shortens: the text has exactly this length afterwards.
WCHAR* CString::GetBufferSetLength(int length) {
  if (length < 0) AtlThrow(E_INVALIDARG);
  guarded([&] { s_.resize(static_cast<size_t>(length), u'\0'); });
  return s_.data();
}

void CString::ReleaseBuffer(int new_length) {
  // A negative length means up to the first null. After GetBuffer(10) on an empty string and
  // writing "abc", ReleaseBuffer(-1) leaves 3 units. A length that is given can shorten the text
  // but not extend it.
  size_t n = new_length < 0 ? std::u16string_view(s_.c_str()).size()
                            : std::min(static_cast<size_t>(new_length), s_.size());
  s_.resize(n);
}

void CString::Preallocate(int length) {
  if (length < 0) AtlThrow(E_INVALIDARG);
  guarded([&] { s_.reserve(static_cast<size_t>(length)); });
}

CString& CString::Append(const WCHAR* s) {
  if (s) Append(std::u16string_view(s));
  return *this;
}

CString& CString::Append(const WCHAR* s, int length) {
  if (length < 0) AtlThrow(E_INVALIDARG);
  if (s) Append(std::u16string_view(s, static_cast<size_t>(length)));
  return *this;
}

CString& CString::Append(std::u16string_view s) {
  guarded([&] {
    // The view may point into our own text, which append may move.
    std::u16string copy(s);
    s_.append(copy);
  });
  return *this;
}

CString& CString::AppendChar(WCHAR c) {
  guarded([&] { s_.push_back(c); });
  return *this;
}

int CString::Find(WCHAR c, int start) const {
  if (start < 0 || start >= GetLength()) return -1;
  size_t at = s_.find(c, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::Find(const WCHAR* sub, int start) const {
  // Here start may equal the length, so an empty sub is found at the very end: searching "abc" for
  // "" from 3 gives 3. The single-character overload returns -1 for that start.
  if (!sub || start < 0 || start > GetLength()) return -1;
  size_t at = s_.find(sub, static_cast<size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(WCHAR c) const {
  size_t at = s_.rfind(c);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::FindOneOf(const WCHAR* chars) const {
  if (!chars) return -1;
  size_t at = s_.find_first_of(chars);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// The full length is at least as much as can remain after first, and the other overload clamps it
// to the rest.
CString CString::Mid(int first) const { return Mid(first, GetLength()); }

CString CString::Mid(int first, int count) const {
  // first must be clamped before count, whose upper limit depends on it. For "hello", Mid(3, 10)
  // becomes first 3 and count 2 and gives "lo", while Mid(9, 1) becomes 5 and 0 and gives "".
  first = std::clamp(first, 0, GetLength());
  count = std::clamp(count, 0, GetLength() - first);
  return CString(std::u16string_view(s_).substr(first, count));
}

CString CString::Left(int count) const { return Mid(0, count); }

CString CString::Right(int count) const {
  // Without this clamp an oversized count would make the start below negative. Right(9) of "hello"
  // becomes count 5 from position 0.
  count = std::clamp(count, 0, GetLength());
  return Mid(GetLength() - count, count);
}

CString& CString::MakeUpper() {
  for (auto& c : s_) c = towupper16(c);
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : s_) c = towlower16(c);
  return *this;
}

CString& CString::MakeReverse() {
  std::reverse(s_.begin(), s_.end());
  return *this;
}

CString& CString::TrimLeft(const WCHAR* chars) {
  size_t i = 0;
  while (i < s_.size() && contains(chars, s_[i])) ++i;
  s_.erase(0, i);
  return *this;
}

CString& CString::TrimRight(const WCHAR* chars) {
  size_t n = s_.size();
  while (n > 0 && contains(chars, s_[n - 1])) --n;
  s_.resize(n);
  return *this;
}

CString& CString::TrimLeft() { return TrimLeft(kWhite); }
CString& CString::TrimRight() { return TrimRight(kWhite); }
CString& CString::TrimLeft(WCHAR c) {
  WCHAR set[2] = {c, 0};
  return TrimLeft(set);
}
CString& CString::TrimRight(WCHAR c) {
  WCHAR set[2] = {c, 0};
  return TrimRight(set);
}
CString& CString::Trim() { return TrimRight().TrimLeft(); }
CString& CString::Trim(WCHAR c) { return TrimRight(c).TrimLeft(c); }
CString& CString::Trim(const WCHAR* chars) { return TrimRight(chars).TrimLeft(chars); }

int CString::Replace(WCHAR old_c, WCHAR new_c) {
  int n = 0;
  for (auto& c : s_)
    if (c == old_c) {
      c = new_c;
      ++n;
    }
  return n;
}

// s_ is left alone until the whole result stands in out, so old_s may point into this string and a
// failed allocation keeps the old text. Matches do not overlap and inserted text is not searched
// again: replacing "aa" by "a" in "aaaa" gives "aa" and returns 2.
int CString::Replace(const WCHAR* old_s, const WCHAR* new_s) {
  if (!old_s || !*old_s) return 0;
  std::u16string_view from(old_s);
  // A null new_s counts as empty, which deletes the matches.
  std::u16string to(new_s ? new_s : u"");
  std::u16string out;
  int n = 0;
  size_t pos = 0;
  guarded([&] {
    for (size_t at; (at = s_.find(from, pos)) != std::u16string::npos; pos = at + from.size()) {
      out.append(s_, pos, at - pos).append(to);
      ++n;
    }
    out.append(s_, pos);
  });
  s_ = std::move(out);
  return n;
}

int CString::Remove(WCHAR c) {
  size_t before = s_.size();
  std::erase(s_, c);
  return static_cast<int>(before - s_.size());
}

int CString::Insert(int index, WCHAR c) {
  WCHAR one[2] = {c, 0};
  return Insert(index, one);
}

// An index outside the text moves to the nearer end, so a large one appends. The return value is
// the new length, also when s is null and nothing is inserted.
int CString::Insert(int index, const WCHAR* s) {
  index = std::clamp(index, 0, GetLength());
  if (s) {
    // s may point into s_, whose storage insert can move or shift.
    std::u16string copy(s);
    guarded([&] { s_.insert(static_cast<size_t>(index), copy); });
  }
  return GetLength();
}

int CString::Delete(int index, int count) {
  // Raising a negative index does not reduce count: Delete(-2, 3) removes units 0 to 2. A count
  // beyond the end is cut short by erase.
  index = std::max(index, 0);
  if (count > 0 && index < GetLength())
    s_.erase(static_cast<size_t>(index), static_cast<size_t>(count));
  return GetLength();
}

void CString::FormatV(const WCHAR* format, va_list args) {
  // The arguments may point into this string's own text, so the output is finished before s_ is
  // replaced.
  std::u16string out;
  guarded([&] { platform::append_format(out, format, args); });
  s_ = std::move(out);
}

void CString::AppendFormatV(const WCHAR* format, va_list args) {
  std::u16string out;
  guarded([&] { platform::append_format(out, format, args); });
  Append(out);
}

void CString::FormatRaw(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  FormatV(format, args);
  va_end(args);
}

void CString::AppendFormatRaw(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  AppendFormatV(format, args);
  va_end(args);
}

BOOL CString::LoadString(UINT id) { return LoadString(nullptr, id); }

BOOL CString::LoadString(HINSTANCE instance, UINT id) {
  const WCHAR* text = nullptr;
  // With a buffer size of 0, LoadStringW stores a pointer to the resource text instead of copying
  // it. Such text need not end in a null, so the returned length decides how much is copied. On
  // failure the string keeps its old content.
  int length = LoadStringW(instance, id, reinterpret_cast<LPWSTR>(&text), 0);
  if (length <= 0 || !text) return FALSE;
  guarded([&] { s_.assign(text, static_cast<size_t>(length)); });
  return TRUE;
}

CString operator+(const CString& a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, const WCHAR* b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const WCHAR* a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(const CString& a, WCHAR b) {
  CString r(a);
  r += b;
  return r;
}
CString operator+(WCHAR a, const CString& b) {
  CString r(a);
  r += b;
  return r;
}
