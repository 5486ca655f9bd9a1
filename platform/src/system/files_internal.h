// Plain helpers of the file functions, tested on their own.
#pragma once

#include <sys/stat.h>

#include <string>
#include <string_view>

#include <platform/files.h>

namespace platform {

// '*' (any run) and '?' (one character) without regard to case; "*.*" also
// matches names without a dot.
bool wildcard_match(std::u16string_view pattern, std::u16string_view name);

// Unix time in nanoseconds to a FILETIME and back.
FILETIME filetime_from_unix_ns(int64_t ns);
int64_t unix_ns_from_filetime(const FILETIME& ft);

// What the find data and the attribute calls report about one file.
struct FileFacts {
  DWORD attributes = 0;
  FILETIME creation{}, access{}, write{};
  uint64_t size = 0;
};
// stat()s `fd`/`name` (follows links); false with errno set on failure.
bool file_facts_at(int dirfd, const char* name, int flags, FileFacts* out);

// The UTF-8 name for the system; false for a null or empty name.
bool system_path(LPCWSTR path, std::string* out);

// Sets the last error from errno and returns FALSE.
BOOL fail_errno();

}  // namespace platform
