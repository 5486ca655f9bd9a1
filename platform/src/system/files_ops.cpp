// Creating, deleting, moving and copying files and folders.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

using namespace platform;

namespace {

// Two names, both needed; sets ERROR_INVALID_NAME when one is missing.
bool two_paths(LPCWSTR a, LPCWSTR b, std::string* pa, std::string* pb) {
  if (system_path(a, pa) && system_path(b, pb)) return true;
  SetLastError(ERROR_INVALID_NAME);
  return false;
}

// rename() that never replaces `to`.
int rename_no_replace(const char* from, const char* to) {
  if (renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // The file system cannot say; check first.
  struct stat st;
  if (lstat(to, &st) == 0) {
    errno = EEXIST;
    return -1;
  }
  return rename(from, to);
}

// Copies into a temporary file beside `to`, then renames it into place, so
// that `to` is never seen half-written. Over an existing file this is a save
// like any other.
BOOL copy_file(const std::string& from, const std::string& to, bool fail_if_exists) {
  int in = open_regular_file(from);
  if (in < 0) return fail_errno();
  struct stat src, dst;
  if (fstat(in, &src) != 0) {
    int err = errno;
    close(in);
    errno = err;
    return fail_errno();
  }
  if (stat(to.c_str(), &dst) == 0) {
    DWORD error = 0;
    if (dst.st_dev == src.st_dev && dst.st_ino == src.st_ino)
      error = ERROR_SHARING_VIOLATION;  // onto itself: would destroy the source
    else if (fail_if_exists)
      error = ERROR_FILE_EXISTS;
    else if (!S_ISREG(dst.st_mode))
      error = ERROR_ACCESS_DENIED;  // a folder, device or FIFO is never replaced
    if (error) {
      close(in);
      SetLastError(error);
      return FALSE;
    }
  }
  if (!fail_if_exists) {
    DWORD err = replace_file_with_copy(in, src, to);
    close(in);
    if (err == ERROR_SUCCESS) return TRUE;
    SetLastError(err);
    return FALSE;
  }
  std::string temp = to + ".copy-XXXXXX";
  int out = mkostemp(temp.data(), O_CLOEXEC);
  if (out < 0) {
    int err = errno;
    close(in);
    errno = err;
    return fail_errno();
  }
  bool ok = copy_bytes(in, out);
  int err = errno;
  if (ok) {
    fchmod(out, src.st_mode & 07777);
    struct timespec times[2] = {src.st_atim, src.st_mtim};
    futimens(out, times);
  }
  close(in);
  if (close(out) != 0 && ok) {
    ok = false;
    err = errno;
  }
  if (ok) {
    ok = rename_no_replace(temp.c_str(), to.c_str()) == 0;
    err = errno;
  }
  if (!ok) {
    unlink(temp.c_str());
    SetLastError(err == EEXIST ? ERROR_FILE_EXISTS : win32_error_from_errno(err));
    return FALSE;
  }
  return TRUE;
}

}  // namespace

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
  std::string p;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (mkdir(p.c_str(), 0777) != 0) {
    if (errno == ENOENT) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return FALSE;
    }
    return fail_errno();
  }
  return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR path) {
  std::string p;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  if (rmdir(p.c_str()) != 0) {
    if (errno == ENOTDIR) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
    return fail_errno();
  }
  return TRUE;
}

BOOL DeleteFileW(LPCWSTR path) {
  std::string p;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  struct stat st;
  if (lstat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  if (unlink(p.c_str()) != 0) return fail_errno();
  return TRUE;
}

BOOL MoveFileExW(LPCWSTR from, LPCWSTR to, DWORD flags) {
  std::string a, b;
  if (!two_paths(from, to, &a, &b)) return FALSE;
  struct stat src, dst;
  if (lstat(a.c_str(), &src) != 0) return fail_errno();
  bool target_exists = lstat(b.c_str(), &dst) == 0;
  if (target_exists && !(src.st_dev == dst.st_dev && src.st_ino == dst.st_ino)) {
    if (!(flags & MOVEFILE_REPLACE_EXISTING)) {
      SetLastError(ERROR_ALREADY_EXISTS);
      return FALSE;
    }
    if (S_ISDIR(src.st_mode)) {
      SetLastError(ERROR_ACCESS_DENIED);
      return FALSE;
    }
    // A file put over another is a save: the contents change, what the user
    // set on the file (its mode, links, the symlink naming it) stays.
    DWORD err = replace_file_with(a, b, flags & MOVEFILE_COPY_ALLOWED);
    if (err == ERROR_SUCCESS) return TRUE;
    SetLastError(err);
    return FALSE;
  }
  int r = (flags & MOVEFILE_REPLACE_EXISTING) ? rename(a.c_str(), b.c_str()) : rename_no_replace(a.c_str(), b.c_str());
  if (r == 0) return TRUE;
  if (errno == EEXIST) {
    SetLastError(ERROR_ALREADY_EXISTS);
    return FALSE;
  }
  if (errno == EXDEV && (flags & MOVEFILE_COPY_ALLOWED) && S_ISREG(src.st_mode)) {
    // Another file system: copy, and remove the source only once the copy is whole.
    if (!copy_file(a, b, !(flags & MOVEFILE_REPLACE_EXISTING))) return FALSE;
    if (unlink(a.c_str()) != 0) return fail_errno();
    return TRUE;
  }
  return fail_errno();
}

BOOL MoveFileW(LPCWSTR from, LPCWSTR to) { return MoveFileExW(from, to, MOVEFILE_COPY_ALLOWED); }

BOOL CopyFileW(LPCWSTR from, LPCWSTR to, BOOL fail_if_exists) {
  std::string a, b;
  if (!two_paths(from, to, &a, &b)) return FALSE;
  return copy_file(a, b, fail_if_exists);
}
