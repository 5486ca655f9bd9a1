// File facts (attributes, times, size) from statx, and the conversions of
// names and errors every file call shares.
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

#include <platform/utf.h>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

namespace platform {
namespace {
// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDelta = 11644473600LL;

int64_t ns_of(const struct statx_timestamp& t) { return t.tv_sec * 1000000000LL + t.tv_nsec; }
}  // namespace

FILETIME filetime_from_unix_ns(int64_t ns) {
  // FILETIME counts 100 ns ticks from 1601, so Unix time 0 becomes 116444736000000000. The
  // division drops anything finer than a tick, so a trip there and back can lose up to 99 ns.
  int64_t ticks = ns / 100 + kEpochDelta * 10000000LL;
  if (ticks < 0) ticks = 0;
  return FILETIME{static_cast<DWORD>(ticks & 0xFFFFFFFF), static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32)};
}

int64_t unix_ns_from_filetime(const FILETIME& ft) {
  // The high half is widened first, because shifting a 32-bit DWORD by 32 bits is undefined.
  int64_t ticks = static_cast<int64_t>((static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime);
  return (ticks - kEpochDelta * 10000000LL) * 100;
}

bool file_facts_at(int dirfd, const char* name, int flags, FileFacts* out) {
  struct statx st{};
  if (statx(dirfd, name, flags, STATX_BASIC_STATS | STATX_BTIME, &st) != 0) return false;
  FileFacts f;
  bool dir = S_ISDIR(st.stx_mode);
  f.attributes = dir ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
  // Only the owner's write bit counts, not whether the caller may write: mode 0444 is read-only,
  // 0644 is not.
  if (!(st.stx_mode & S_IWUSR)) f.attributes |= FILE_ATTRIBUTE_READONLY;
  f.size = dir ? 0 : st.stx_size;
  f.write = filetime_from_unix_ns(ns_of(st.stx_mtime));
  f.access = filetime_from_unix_ns(ns_of(st.stx_atime));
  // Not every file system records a birth time. stx_mask tells whether this one did; otherwise the
  // write time stands in.
  f.creation = (st.stx_mask & STATX_BTIME) ? filetime_from_unix_ns(ns_of(st.stx_btime)) : f.write;
  *out = f;
  return true;
}

bool system_path(LPCWSTR path, std::string* out) {
  if (!path || !*path) return false;
  *out = to_utf8(path);
  return true;
}

// Call it right after the failing call, before anything else can change errno.
BOOL fail_errno() {
  SetLastError(win32_error_from_errno(errno));
  return FALSE;
}

}  // namespace platform

using namespace platform;

DWORD GetFileAttributesW(LPCWSTR path) {
  std::string p;
  FileFacts f;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_INVALID_NAME);
    return INVALID_FILE_ATTRIBUTES;
  }
  // Flags of 0 follow symlinks, so a dangling link fails here with ERROR_FILE_NOT_FOUND.
  if (!file_facts_at(AT_FDCWD, p.c_str(), 0, &f)) {
    fail_errno();
    return INVALID_FILE_ATTRIBUTES;
  }
  return f.attributes;
}
