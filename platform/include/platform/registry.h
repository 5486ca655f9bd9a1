// The per-user registry: keys, typed values with their raw bytes, and the
// calls that open, read and write them. Results are Win32 error codes
// (ERROR_SUCCESS on success); a failing call also sets the last error.
#pragma once
#include "types.h"

typedef DWORD REGSAM;
typedef HKEY* PHKEY;


#define HKEY_CLASSES_ROOT ((HKEY)(ULONG_PTR)0x80000000u)
#define HKEY_CURRENT_USER ((HKEY)(ULONG_PTR)0x80000001u)

// Access rights.
#define KEY_QUERY_VALUE 0x0001u
#define KEY_SET_VALUE 0x0002u
#define KEY_CREATE_SUB_KEY 0x0004u
#define KEY_ENUMERATE_SUB_KEYS 0x0008u
#define KEY_NOTIFY 0x0010u
#define KEY_CREATE_LINK 0x0020u
#define KEY_READ 0x20019u
#define KEY_WRITE 0x20006u
#define KEY_EXECUTE KEY_READ
#define KEY_ALL_ACCESS 0xF003Fu

#define REG_OPTION_NON_VOLATILE 0x0u
#define REG_OPTION_VOLATILE 0x1u
#define REG_CREATED_NEW_KEY 0x1u
#define REG_OPENED_EXISTING_KEY 0x2u

// Value types. The store keeps any type number with its bytes as written.
#define REG_NONE 0u
#define REG_SZ 1u
#define REG_EXPAND_SZ 2u
#define REG_BINARY 3u
#define REG_DWORD 4u
#define REG_DWORD_LITTLE_ENDIAN 4u
#define REG_DWORD_BIG_ENDIAN 5u
#define REG_LINK 6u
#define REG_MULTI_SZ 7u
#define REG_QWORD 11u

#ifndef ERROR_KEY_DELETED
#define ERROR_KEY_DELETED 1018L
#endif
#ifndef ERROR_NOACCESS
#define ERROR_NOACCESS 998L
#endif

// Opens the key, creating it (and the keys above it) when it is missing.
LONG RegCreateKeyExW(HKEY key, LPCWSTR sub_key, DWORD reserved, LPWSTR class_name, DWORD options,
                     REGSAM access, const SECURITY_ATTRIBUTES* security, PHKEY result,
                     LPDWORD disposition);
// ERROR_FILE_NOT_FOUND when the key does not exist.
LONG RegOpenKeyExW(HKEY key, LPCWSTR sub_key, DWORD options, REGSAM access, PHKEY result);
// Without a data buffer: type and byte size only. With one: the raw bytes, or
// ERROR_MORE_DATA (and the needed size in *size) when they do not fit. A null
// or empty name is the key's default value.
LONG RegQueryValueExW(HKEY key, LPCWSTR value_name, LPDWORD reserved, LPDWORD type, LPBYTE data,
                      LPDWORD size);
// Stores the bytes as given, whatever the type: a REG_SZ without terminator
// stays without one.
LONG RegSetValueExW(HKEY key, LPCWSTR value_name, DWORD reserved, DWORD type, const BYTE* data,
                    DWORD size);
LONG RegDeleteValueW(HKEY key, LPCWSTR value_name);
// Deletes a key that has no keys below it (ERROR_ACCESS_DENIED otherwise); an
// empty sub_key names the key itself.
LONG RegDeleteKeyW(HKEY key, LPCWSTR sub_key);
// Deletes sub_key with everything below it; a null sub_key deletes the keys
// and values inside `key` and keeps the key.
LONG RegDeleteTreeW(HKEY key, LPCWSTR sub_key);
// The index-th key right below `key` (in name order without regard to case),
// or ERROR_NO_MORE_ITEMS. *name_chars: in, the buffer's size in characters;
// out, the name's length without terminator. ERROR_MORE_DATA when it does not
// fit. Class and time are not kept: the class comes back empty, the time 0.
LONG RegEnumKeyExW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD reserved, LPWSTR class_name,
                   LPDWORD class_chars, FILETIME* last_write);
// The index-th value of `key` in the order it was first written, as
// RegEnumKeyExW names it and as RegQueryValueExW reads it.
LONG RegEnumValueW(HKEY key, DWORD index, LPWSTR name, LPDWORD name_chars, LPDWORD reserved, LPDWORD type,
                   LPBYTE data, LPDWORD data_size);
LONG RegCloseKey(HKEY key);
