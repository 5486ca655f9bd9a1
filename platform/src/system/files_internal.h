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

// Copies what is left of `in` to `out`; false with errno set on failure.
bool copy_bytes(int in, int out);

// Opens a regular file for reading without ever waiting: a FIFO, a device or
// a folder fails at once (errno EACCES or EISDIR). -1 with errno on failure.
int open_regular_file(const std::string& path);

// Every save over a file goes through these. The new contents are written to
// a file created exclusively beside the target, synced, and then take the
// target's place. A symlink is followed to the file it names, which is
// replaced; an existing target keeps its permission bits (and its owner and
// group where the process may set them); a target with other hard links is
// rewritten in place from the finished copy so that all its names see the new
// contents. A target that is not a regular file, or that the user may not
// write, fails with ERROR_ACCESS_DENIED and is left alone. On any failure the
// temporary file is gone and the target is as it was; what a killed save of
// the same target left beside it goes with the next save. ERROR_SUCCESS or
// the Win32 error.
DWORD replace_file_contents(const std::string& path, const void* data, size_t size);
// The same with the contents of the regular file `source`, which is moved
// (renamed, or copied and removed when `copy_allowed` and it lives on another
// file system). On failure the source stays.
DWORD replace_file_with(const std::string& source, const std::string& path, bool copy_allowed);
// The same with a copy of what is left to read of the open regular file
// `source` (described by `source_st`), which stays as it is: the copy gets
// the source's times, and a new file its permission bits.
DWORD replace_file_with_copy(int source, const struct stat& source_st, const std::string& path);

}  // namespace platform
