// The template library's string, array and exception types.
#pragma once

#include <cstdarg>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "strings.h"
#include "types.h"

// What the string, array and registry wrappers raise; m_hr says why.
class CAtlException {
 public:
  CAtlException() noexcept : m_hr(E_FAIL) {}
  CAtlException(HRESULT hr) noexcept : m_hr(hr) {}
  operator HRESULT() const noexcept { return m_hr; }
  HRESULT m_hr;
};

[[noreturn]] void AtlThrow(HRESULT hr);
[[noreturn]] void AtlThrowLastWin32();

// A UTF-16 string. Passing it to a printf-style function needs the text
// pointer (GetString() or a cast to LPCWSTR), not the object.
class CString {
 public:
  CString() = default;
  CString(const WCHAR* s) { assign(s); }
  CString(const WCHAR* s, int length);
  CString(WCHAR c, int repeat = 1);
  CString(std::u16string_view s) : s_(s) {}
  CString(const CString&) = default;
  CString(CString&&) noexcept = default;
  CString& operator=(const CString&) = default;
  CString& operator=(CString&&) noexcept = default;
  CString& operator=(const WCHAR* s) {
    assign(s);
    return *this;
  }
  CString& operator=(WCHAR c) {
    s_.assign(1, c);
    return *this;
  }

  int GetLength() const { return static_cast<int>(s_.size()); }
  bool IsEmpty() const { return s_.empty(); }
  void Empty() { s_.clear(); }
  const WCHAR* GetString() const { return s_.c_str(); }
  operator const WCHAR*() const { return s_.c_str(); }
  const std::u16string& str() const { return s_; }

  // Characters; a bad index raises CAtlException(E_INVALIDARG).
  WCHAR GetAt(int i) const;
  WCHAR operator[](int i) const { return GetAt(i); }
  void SetAt(int i, WCHAR c);

  // Direct access to the characters: the buffer holds at least `min_length`
  // characters and a terminator until ReleaseBuffer, which sets the length
  // (-1: up to the first zero).
  WCHAR* GetBuffer();
  WCHAR* GetBuffer(int min_length);
  WCHAR* GetBufferSetLength(int length);
  void ReleaseBuffer(int new_length = -1);
  void Preallocate(int length);

  CString& operator+=(const CString& s) { return Append(s.s_); }
  CString& operator+=(const WCHAR* s) { return Append(s); }
  CString& operator+=(WCHAR c) { return AppendChar(c); }
  CString& Append(const WCHAR* s);
  CString& Append(const WCHAR* s, int length);
  CString& Append(std::u16string_view s);
  CString& AppendChar(WCHAR c);

  int Compare(const WCHAR* s) const { return wcscmp(GetString(), s ? s : u""); }
  int CompareNoCase(const WCHAR* s) const { return _wcsicmp(GetString(), s ? s : u""); }

  // Searching: index of the first match at or after `start`, or -1.
  int Find(WCHAR c, int start = 0) const;
  int Find(const WCHAR* sub, int start = 0) const;
  int ReverseFind(WCHAR c) const;
  int FindOneOf(const WCHAR* chars) const;

  // Parts; counts and positions outside the string are clamped to it.
  CString Mid(int first) const;
  CString Mid(int first, int count) const;
  CString Left(int count) const;
  CString Right(int count) const;

  CString& MakeUpper();
  CString& MakeLower();
  CString& MakeReverse();
  // Without an argument, white space (blank, tab, line breaks) is trimmed.
  CString& Trim();
  CString& Trim(WCHAR c);
  CString& Trim(const WCHAR* chars);
  CString& TrimLeft();
  CString& TrimLeft(WCHAR c);
  CString& TrimLeft(const WCHAR* chars);
  CString& TrimRight();
  CString& TrimRight(WCHAR c);
  CString& TrimRight(const WCHAR* chars);

  int Replace(WCHAR old_c, WCHAR new_c);
  int Replace(const WCHAR* old_s, const WCHAR* new_s);
  int Remove(WCHAR c);
  int Insert(int index, WCHAR c);
  int Insert(int index, const WCHAR* s);
  int Delete(int index, int count = 1);

  // printf-style formatting; see swprintf_s for the conversions. A CString
  // or std::u16string argument is passed as its text, so "%s" takes either.
  template <typename... Args>
  void Format(const WCHAR* format, const Args&... args) {
    FormatRaw(format, vararg(args)...);
  }
  template <typename... Args>
  void AppendFormat(const WCHAR* format, const Args&... args) {
    AppendFormatRaw(format, vararg(args)...);
  }
  // Format with a format that is a string resource (CAtlException when missing).
  template <typename... Args>
  void Format(UINT format_id, const Args&... args) {
    CString format;
    if (!format.LoadString(format_id)) AtlThrow(E_FAIL);
    FormatRaw(format.GetString(), vararg(args)...);
  }
  void FormatV(const WCHAR* format, va_list args);
  void AppendFormatV(const WCHAR* format, va_list args);

  // The string resource `id` of the program; FALSE (string unchanged) when
  // the program has no such string.
  BOOL LoadString(UINT id);
  BOOL LoadString(HINSTANCE instance, UINT id);

 private:
  template <typename T>
  static const T& vararg(const T& v) {
    return v;
  }
  static const WCHAR* vararg(const CString& s) { return s.GetString(); }
  static const WCHAR* vararg(const std::u16string& s) { return s.c_str(); }
  void FormatRaw(const WCHAR* format, ...);
  void AppendFormatRaw(const WCHAR* format, ...);
  void assign(const WCHAR* s);
  std::u16string s_;
};

CString operator+(const CString& a, const CString& b);
CString operator+(const CString& a, const WCHAR* b);
CString operator+(const WCHAR* a, const CString& b);
CString operator+(const CString& a, WCHAR b);
CString operator+(WCHAR a, const CString& b);
inline bool operator==(const CString& a, const CString& b) { return a.str() == b.str(); }
inline bool operator==(const CString& a, const WCHAR* b) { return a.Compare(b) == 0; }
inline bool operator==(const WCHAR* a, const CString& b) { return b.Compare(a) == 0; }
inline bool operator!=(const CString& a, const CString& b) { return !(a == b); }
inline bool operator!=(const CString& a, const WCHAR* b) { return !(a == b); }
inline bool operator!=(const WCHAR* a, const CString& b) { return !(a == b); }
inline bool operator<(const CString& a, const CString& b) { return a.str() < b.str(); }
typedef CString CStringW;

// A small growable array. A bad index raises CAtlException(E_INVALIDARG).
template <typename T>
class CSimpleArray {
 public:
  CSimpleArray() = default;
  int GetSize() const { return static_cast<int>(items_.size()); }
  BOOL Add(const T& item) {
    try {
      items_.push_back(item);
    } catch (const std::bad_alloc&) {
      return FALSE;
    }
    return TRUE;
  }
  // Removes the first element equal to `item`.
  BOOL Remove(const T& item) {
    int i = Find(item);
    return i < 0 ? FALSE : RemoveAt(i);
  }
  BOOL RemoveAt(int index) {
    if (index < 0 || index >= GetSize()) return FALSE;
    items_.erase(items_.begin() + index);
    return TRUE;
  }
  void RemoveAll() { items_.clear(); }
  BOOL SetAtIndex(int index, const T& item) {
    if (index < 0 || index >= GetSize()) return FALSE;
    items_[index] = item;
    return TRUE;
  }
  T& operator[](int index) { return items_[checked(index)]; }
  const T& operator[](int index) const { return items_[checked(index)]; }
  // The index of the first element equal to `item`, or -1.
  int Find(const T& item) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i] == item) return static_cast<int>(i);
    return -1;
  }
  T* GetData() { return items_.empty() ? nullptr : items_.data(); }
  const T* GetData() const { return items_.empty() ? nullptr : items_.data(); }

 private:
  size_t checked(int index) const {
    if (index < 0 || index >= GetSize()) AtlThrow(E_INVALIDARG);
    return static_cast<size_t>(index);
  }
  std::vector<T> items_;
};
