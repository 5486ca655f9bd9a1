// The C string helpers the programs call, for the layer's UTF-16 strings
// (WCHAR is char16_t, so the C library's wchar_t functions do not apply).
#pragma once

#include <cstdarg>
#include <cwchar>

#include "types.h"

// Win32 string functions. A null argument counts as an empty string where
// Win32 tolerates one; the copying functions always terminate the target.
int lstrlenW(LPCWSTR s);
LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src);
// Copies at most max - 1 characters and a terminating zero; max 0 copies nothing.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int max);
LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src);
int lstrcmpW(LPCWSTR a, LPCWSTR b);
int lstrcmpiW(LPCWSTR a, LPCWSTR b);

// C run-time names, as overloads for char16_t next to the wchar_t ones.
size_t wcslen(const char16_t* s);
char16_t* wcscpy(char16_t* dst, const char16_t* src);
char16_t* wcsncpy(char16_t* dst, const char16_t* src, size_t n);
char16_t* wcscat(char16_t* dst, const char16_t* src);
char16_t* wcsncat(char16_t* dst, const char16_t* src, size_t n);
int wcscmp(const char16_t* a, const char16_t* b);
int wcsncmp(const char16_t* a, const char16_t* b, size_t n);
const char16_t* wcschr(const char16_t* s, char16_t c);
char16_t* wcschr(char16_t* s, char16_t c);
const char16_t* wcsrchr(const char16_t* s, char16_t c);
char16_t* wcsrchr(char16_t* s, char16_t c);
const char16_t* wcsstr(const char16_t* s, const char16_t* sub);
char16_t* wcsstr(char16_t* s, const char16_t* sub);
int _wcsicmp(const char16_t* a, const char16_t* b);
int _wcsnicmp(const char16_t* a, const char16_t* b, size_t n);
long _wtol(const char16_t* s);
int _wtoi(const char16_t* s);
long wcstol(const char16_t* s, char16_t** end, int base);
unsigned long wcstoul(const char16_t* s, char16_t** end, int base);

// Case mapping of one character: ASCII and the Latin-1 and Latin Extended-A
// letters (Czech included); other characters are returned unchanged.
char16_t towupper16(char16_t c);
char16_t towlower16(char16_t c);

// printf-style formatting into UTF-16 (the rules of CString::Format): %s and
// %c take WCHAR, numbers are formatted as C does with a full stop as the
// decimal point. Returns the number of characters the full result has;
// writes at most count - 1 of them and a terminating zero (count > 0).
int swprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, ...);
int vswprintf_s(WCHAR* buffer, size_t count, const WCHAR* format, va_list args);

// Safe-string functions: S_OK, or STRSAFE_E_INSUFFICIENT_BUFFER with the
// result truncated and terminated.
#define STRSAFE_E_INSUFFICIENT_BUFFER ((HRESULT)0x8007007A)
#define STRSAFE_E_INVALID_PARAMETER ((HRESULT)0x80070057)
HRESULT StringCchCopyW(WCHAR* dst, size_t count, const WCHAR* src);
HRESULT StringCchCatW(WCHAR* dst, size_t count, const WCHAR* src);
HRESULT StringCchPrintfW(WCHAR* dst, size_t count, const WCHAR* format, ...);
HRESULT StringCchLengthW(const WCHAR* s, size_t max, size_t* length);

// Message texts of the error codes the layer sets.
#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF
#ifndef LANG_NEUTRAL
#define LANG_NEUTRAL 0x00
#endif
#ifndef SUBLANG_NEUTRAL
#define SUBLANG_NEUTRAL 0x00
#endif
#ifndef SUBLANG_DEFAULT
#define SUBLANG_DEFAULT 0x01
#endif
#ifndef LANG_USER_DEFAULT
#define LANG_USER_DEFAULT 0x0400
#endif
#ifndef MAKELANGID
#define MAKELANGID(p, s) ((((WORD)(s)) << 10) | (WORD)(p))
#endif
// FROM_SYSTEM only. With ALLOCATE_BUFFER, `buffer` is really a WCHAR** that
// receives a LocalAlloc'ed text (free it with LocalFree). Returns the length
// written without the terminator, or 0 with ERROR_MR_MID_NOT_FOUND when the
// code has no text.
#define ERROR_MR_MID_NOT_FOUND 317L
DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD message_id, DWORD language_id,
                     LPWSTR buffer, DWORD size, va_list* arguments);
typedef HANDLE HLOCAL;
#define LMEM_FIXED 0x0000
#define LMEM_ZEROINIT 0x0040
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes);
// Null on success, the handle back on failure (as Win32).
HLOCAL LocalFree(HLOCAL mem);

#include <string>
namespace platform {
// Appends the printf-style formatting of `format` (the rules above) to `out`.
void append_format(std::u16string& out, const WCHAR* format, va_list args);
}  // namespace platform
