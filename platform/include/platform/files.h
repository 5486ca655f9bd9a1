// Files, folders, file times and the process's folders. Names are UTF-16
// with '/' as the separator; they become UTF-8 only at the system call.
#pragma once

#include "types.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define INVALID_FILE_SIZE 0xFFFFFFFFu

#define GENERIC_READ 0x80000000u
#define GENERIC_WRITE 0x40000000u
#define FILE_SHARE_READ 0x00000001u
#define FILE_SHARE_WRITE 0x00000002u
#define FILE_SHARE_DELETE 0x00000004u
#define CREATE_NEW 1
#define CREATE_ALWAYS 2
#define OPEN_EXISTING 3
#define OPEN_ALWAYS 4
#define TRUNCATE_EXISTING 5
#define FILE_FLAG_BACKUP_SEMANTICS 0x02000000u

#define MOVEFILE_REPLACE_EXISTING 0x00000001u
#define MOVEFILE_COPY_ALLOWED 0x00000002u

struct WIN32_FIND_DATAW {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  WCHAR cFileName[MAX_PATH];
  WCHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATAW* LPWIN32_FIND_DATAW;

union LARGE_INTEGER {
  struct {
    DWORD LowPart;
    LONG HighPart;
  };
  LONGLONG QuadPart;
};
typedef LARGE_INTEGER* PLARGE_INTEGER;

struct TIME_ZONE_INFORMATION;

// Searching a folder. The pattern's last component may hold '*' and '?';
// names match without regard to case, in the order the file system lists
// them ("." and ".." included where they match).
HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data);
BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data);
BOOL FindClose(HANDLE find);

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES security);
BOOL RemoveDirectoryW(LPCWSTR path);
BOOL DeleteFileW(LPCWSTR path);
// Fails when `to` exists; moves across file systems by copying.
BOOL MoveFileW(LPCWSTR from, LPCWSTR to);
// With MOVEFILE_REPLACE_EXISTING a file moved over an existing one replaces
// its contents as a save does: a symlink is written through, hard links,
// permission bits and (where allowed) the owner stay; a target that is no
// regular file or that the user may not write fails with ERROR_ACCESS_DENIED.
BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags);
// The copy appears whole or not at all, with the source's times; copying a
// file onto itself fails, so does copying from or onto anything but a regular
// file (without waiting on a FIFO). Over an existing file it replaces the
// contents as a save does (see MoveFileExW).
BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists);
DWORD GetFileAttributesW(LPCWSTR path);

// Open files. Access 0 opens for the file's size and times only. Opening never
// waits for the other end of a FIFO.
HANDLE CreateFileW(LPCWSTR path, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security,
                   DWORD disposition, DWORD flags, HANDLE template_file);
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD to_read, LPDWORD read, LPVOID overlapped);
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD to_write, LPDWORD written, LPVOID overlapped);
DWORD GetFileSize(HANDLE file, LPDWORD high);
BOOL GetFileSizeEx(HANDLE file, PLARGE_INTEGER size);
// Times in UTC; a file system without birth times gives the last write time
// as the creation time.
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* access, FILETIME* write);
BOOL CloseHandle(HANDLE handle);

// File times: 100-nanosecond intervals since 1 January 1601, UTC.
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out);
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out);
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
// Only the current time zone (a null zone) is known.
BOOL SystemTimeToTzSpecificLocalTime(const TIME_ZONE_INFORMATION* zone, const SYSTEMTIME* utc,
                                     SYSTEMTIME* local);

// A module is the executable (null or its instance) or an address inside a
// loaded shared library.
DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size);
DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer);
BOOL SetCurrentDirectoryW(LPCWSTR path);
// The folder for temporary files, ending in '/'.
DWORD GetTempPathW(DWORD size, LPWSTR buffer);
