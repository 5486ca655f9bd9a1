// Bounded copies and formatting into caller buffers.
#include <cstring>
#include <string>

#include <platform/strings.h>

// Returns the full length of the formatted text even when the buffer got less, so callers can
// compare it with count to see a cut.
int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args) {
  // The whole text is built before the buffer is touched, so the buffer may itself be one of the
  // arguments.
  std::u16string out;
  platform::append_format(out, format, args);
  if (buffer && count > 0) {
    // With count 4, "abcdef" stores "abc" and a zero, and the result is 6.
    size_t n = out.size() < count ? out.size() : count - 1;
    std::memcpy(buffer, out.data(), n * sizeof(WCHAR));
    buffer[n] = 0;
  }
  return static_cast<int>(out.size());
}

int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  int n = vswprintf_s(buffer, count, format, args);
  va_end(args);
  return n;
}

HRESULT StringCchCopyW(WCHAR* dst, size_t count, const WCHAR* src) {
  if (!dst || count == 0) return STRSAFE_E_INVALID_PARAMETER;
  size_t len = wcslen(src);
  size_t n = len < count ? len : count - 1;
  // A null src has length 0 and gives an empty string; the test keeps it away from memcpy.
  if (n) std::memcpy(dst, src, n * sizeof(WCHAR));
  dst[n] = 0;
  return n == len ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

HRESULT StringCchCatW(WCHAR* dst, size_t count, const WCHAR* src) {
  if (!dst || count == 0) return STRSAFE_E_INVALID_PARAMETER;
  size_t used = 0;
  while (used < count && dst[used]) ++used;
  // No zero within count means dst is not a proper string, and it is left unchanged.
  if (used == count) return STRSAFE_E_INVALID_PARAMETER;
  // The old zero's place is reused: 5 units used of 8 leave room for 2 more and the new zero.
  return StringCchCopyW(dst + used, count - used, src);
}

HRESULT StringCchPrintfW(WCHAR* dst, size_t count, const WCHAR* format, ...) {
  if (!dst || count == 0) return STRSAFE_E_INVALID_PARAMETER;
  va_list args;
  va_start(args, format);
  int n = vswprintf_s(dst, count, format, args);
  va_end(args);
  // n leaves out the zero, so n equal to count already means one character was lost.
  return static_cast<size_t>(n) < count ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

HRESULT StringCchLengthW(const WCHAR* s, size_t max, size_t* length) {
  size_t n = 0;
  if (s)
    while (n < max && s[n]) ++n;
  // Reaching max means no zero was found in range, so a string of exactly max units fails, as does
  // max 0.
  if (!s || n == max) {
    if (length) *length = 0;
    return STRSAFE_E_INVALID_PARAMETER;
  }
  if (length) *length = n;
  return S_OK;
}
