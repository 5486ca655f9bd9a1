// Replacing a file's contents the way careful editors do: the new contents
// go to a temporary file created exclusively beside the file, are synced, and
// only then take the file's place. What the user set on the old file stays:
// its permission bits, its owner where we may set it, the symlink that named
// it and the other names (hard links) it has.
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <vector>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

namespace platform {
namespace {

// As the kernel's own limit on symlinks followed in one lookup.
constexpr int kMaxLinks = 40;

std::string folder_of(const std::string& path) {
  size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// What a save writes: the file a path names once its symlinks are followed.
struct Target {
  std::string path;
  bool exists = false;
  struct stat st {};
};

// Follows symlinks (a dangling one names the file to create) and refuses a
// target that is no regular file or that the user may not write. Only
// lstat and readlink: a FIFO or a device is never opened.
DWORD find_target(const std::string& path, Target* out) {
  std::string p = path;
  for (int followed = 0;; ++followed) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0) {
      if (errno != ENOENT) return win32_error_from_errno(errno);
      out->path = p;
      out->exists = false;
      return ERROR_SUCCESS;
    }
    if (!S_ISLNK(st.st_mode)) {
      if (!S_ISREG(st.st_mode)) return ERROR_ACCESS_DENIED;
      if (faccessat(AT_FDCWD, p.c_str(), W_OK, AT_EACCESS) != 0) return win32_error_from_errno(errno);
      out->path = p;
      out->exists = true;
      out->st = st;
      return ERROR_SUCCESS;
    }
    if (followed == kMaxLinks) return win32_error_from_errno(ELOOP);
    std::vector<char> link(size_t(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = readlink(p.c_str(), link.data(), link.size());
    if (n < 0) return win32_error_from_errno(errno);
    if (size_t(n) == link.size()) return win32_error_from_errno(ENAMETOOLONG);  // changed meanwhile
    std::string to(link.data(), size_t(n));
    p = to[0] == '/' ? to : folder_of(p) + "/" + to;
  }
}

std::string name_in_folder(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
constexpr char kTempInfix[] = ".save-";
constexpr size_t kTempRandom = 6;

// A temporary file in the making names the file it is to replace in this
// attribute and is locked (flock) by its writer until it is installed or
// removed. A save killed meanwhile leaves a marked file nobody locks.
constexpr char kTempMarker[] = "user.save.replaces";
// Younger leftovers may belong to a save on another machine sharing the
// folder whose locks we cannot see.
constexpr time_t kStaleAfterSeconds = 15 * 60;

// Removes what killed saves of `target` left beside it: files named exactly
// as its temporary files, marked as such for this very target, owned by the
// user, not locked by a live writer and not changed for a while. Anything
// else that only looks like one (a file of the user's) stays.
void remove_stale_temps(const std::string& target) {
  const std::string base = name_in_folder(target);
  const std::string prefix = base + kTempInfix;
  DIR* dir = opendir(folder_of(target).c_str());
  if (!dir) return;
  const int dfd = dirfd(dir);
  const time_t now = time(nullptr);
  while (dirent* e = readdir(dir)) {
    const size_t length = std::strlen(e->d_name);
    if (length != prefix.size() + kTempRandom || std::strncmp(e->d_name, prefix.c_str(), prefix.size()) != 0) continue;
    if (std::strspn(e->d_name + prefix.size(), kLetters) != kTempRandom) continue;
    // Nothing but a regular file is opened: a device might act on it.
    struct stat st, opened, again;
    if (fstatat(dfd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != geteuid() ||
        st.st_nlink != 1 || now - st.st_mtim.tv_sec <= kStaleAfterSeconds)
      continue;
    int fd = openat(dfd, e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    char marker[256];
    bool stale = fstat(fd, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino;
    const ssize_t n = stale ? fgetxattr(fd, kTempMarker, marker, sizeof marker) : -1;
    stale = n == ssize_t(base.size()) && std::memcmp(marker, base.data(), base.size()) == 0 &&
            flock(fd, LOCK_EX | LOCK_NB) == 0;
    // Still the file just examined under that name.
    if (stale && fstatat(dfd, e->d_name, &again, AT_SYMLINK_NOFOLLOW) == 0 && again.st_dev == st.st_dev &&
        again.st_ino == st.st_ino)
      unlinkat(dfd, e->d_name, 0);
    close(fd);
  }
  closedir(dir);
}

// Marks and locks a new temporary file; without either (a file system
// without user attributes) it is simply never taken for a leftover.
void mark_temp(int fd, const std::string& target) {
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) return;
  const std::string base = name_in_folder(target);
  (void)fsetxattr(fd, kTempMarker, base.data(), base.size(), XATTR_CREATE);
}

// A new file beside `target`, created exclusively under a name no other file
// has (so nothing of the user's is ever opened or truncated), with the
// default mode for new files. -1 with errno set on failure.
int create_temp_beside(const std::string& target, std::string* name) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned char r[kTempRandom];
    if (getrandom(r, sizeof r, 0) != ssize_t(sizeof r)) return -1;
    std::string suffix = kTempInfix;
    for (unsigned char c : r) suffix += kLetters[c % (sizeof kLetters - 1)];
    // A name at the length limit has no room for the suffix: a short hidden
    // name in the same folder does as well.
    *name = target + suffix;
    int fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ENAMETOOLONG) {
      *name = folder_of(target) + "/" + suffix;
      fd = open(name->c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    }
    if (fd >= 0) mark_temp(fd, target);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

// The old file's owner, group and permission bits onto `fd`. Setting an owner
// is only possible for some users; the group or nothing may be all we get.
void keep_attributes(int fd, const Target& t) {
  if (!t.exists) return;
  if (fchown(fd, t.st.st_uid, t.st.st_gid) != 0) (void)fchown(fd, uid_t(-1), t.st.st_gid);
  (void)fchmod(fd, t.st.st_mode & 07777);
}

bool read_all(int fd, std::vector<char>* out) {
  char buf[1 << 16];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    out->insert(out->end(), buf, buf + n);
  }
}

bool write_all(int fd, const char* data, size_t size) {
  for (size_t done = 0; done < size;) {
    ssize_t w = write(fd, data + done, size - done);
    if (w < 0 && errno == EINTR) continue;
    if (w < 0) return false;
    done += size_t(w);
  }
  return true;
}

// Other names share the file, so it is rewritten in place from the finished
// `from`. Should that fail half-way (a full disk), the old contents are put
// back.
DWORD write_in_place(const Target& t, int from) {
  int fd = open(t.path.c_str(), O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  bool can_restore = fd >= 0;
  if (fd < 0 && errno == EACCES) fd = open(t.path.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return win32_error_from_errno(errno);
  struct stat now;
  if (fstat(fd, &now) != 0 || !S_ISREG(now.st_mode) || now.st_ino != t.st.st_ino || now.st_dev != t.st.st_dev) {
    close(fd);
    return ERROR_ACCESS_DENIED;  // replaced by something else meanwhile
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  std::vector<char> old;
  if (can_restore) can_restore = read_all(fd, &old);
  int err = 0;
  errno = 0;
  if (ftruncate(fd, 0) != 0 || lseek(fd, 0, SEEK_SET) != 0 || lseek(from, 0, SEEK_SET) != 0 ||
      !copy_bytes(from, fd) || fsync(fd) != 0)
    err = errno ? errno : EIO;
  if (err && can_restore && ftruncate(fd, 0) == 0 && lseek(fd, 0, SEEK_SET) == 0 && write_all(fd, old.data(), old.size()))
    fsync(fd);
  close(fd);
  return win32_error_from_errno(err);
}

void sync_folder(const std::string& path) {
  int dir = open(folder_of(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  fsync(dir);
  close(dir);
}

// Puts the finished file `fd`, named `name`, in the place of `t`; `name` is
// gone afterwards on success. The data is on disk before the rename makes it
// the file, so a crash leaves the old or the new contents, never neither.
DWORD install(const Target& t, int fd, const std::string& name) {
  if (t.exists && t.st.st_nlink > 1) {
    DWORD err = write_in_place(t, fd);
    if (err == ERROR_SUCCESS) unlink(name.c_str());
    return err;
  }
  if (fsync(fd) != 0 || rename(name.c_str(), t.path.c_str()) != 0) return win32_error_from_errno(errno);
  sync_folder(t.path);
  return ERROR_SUCCESS;
}

// A temporary file beside the target holding what `fill` writes, installed
// over the target; removed again on any failure.
template <typename Fill>
DWORD replace_through_temp(const Target& t, Fill fill) {
  remove_stale_temps(t.path);
  std::string temp;
  int fd = create_temp_beside(t.path, &temp);
  if (fd < 0) return errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32_error_from_errno(errno);
  // Before any byte is written, so a private file's contents never sit in a
  // file others may read.
  keep_attributes(fd, t);
  DWORD err = ERROR_SUCCESS;
  if (fill(fd)) {
    (void)fremovexattr(fd, kTempMarker);  // the user's file carries no trace of the save
    err = install(t, fd, temp);
  } else {
    err = win32_error_from_errno(errno);
  }
  if (close(fd) != 0 && err == ERROR_SUCCESS) err = win32_error_from_errno(errno);
  if (err != ERROR_SUCCESS) unlink(temp.c_str());
  return err;
}

}  // namespace

bool copy_bytes(int in, int out) {
  std::vector<char> buf(1 << 16);
  for (;;) {
    ssize_t n = read(in, buf.data(), buf.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    if (!write_all(out, buf.data(), size_t(n))) return false;
  }
}

int open_regular_file(const std::string& path) {
  // O_NONBLOCK so that opening a FIFO does not wait for a writer; a device
  // is not opened at all.
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = S_ISDIR(st.st_mode) ? EISDIR : EACCES;
    return -1;
  }
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    int err = S_ISREG(st.st_mode) ? errno : EACCES;
    close(fd);
    errno = err;
    return -1;
  }
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

DWORD replace_file_contents(const std::string& path, const void* data, size_t size) {
  Target t;
  DWORD err = find_target(path, &t);
  if (err != ERROR_SUCCESS) return err;
  return replace_through_temp(t, [&](int fd) { return write_all(fd, static_cast<const char*>(data), size); });
}

DWORD replace_file_with(const std::string& source, const std::string& path, bool copy_allowed) {
  Target t;
  DWORD err = find_target(path, &t);
  if (err != ERROR_SUCCESS) return err;
  int src = open(source.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (src < 0) return errno == ELOOP ? ERROR_ACCESS_DENIED : win32_error_from_errno(errno);
  struct stat st;
  if (fstat(src, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(src);
    return ERROR_ACCESS_DENIED;
  }
  fcntl(src, F_SETFL, fcntl(src, F_GETFL) & ~O_NONBLOCK);
  if (t.exists && st.st_dev == t.st.st_dev && st.st_ino == t.st.st_ino) {
    // One file already (a link to the source): nothing to replace, and a
    // rename between names of one file changes nothing.
    close(src);
    return rename(source.c_str(), t.path.c_str()) == 0 ? ERROR_SUCCESS : win32_error_from_errno(errno);
  }
  bool same_device = false;
  struct stat folder;
  if (stat(folder_of(t.path).c_str(), &folder) == 0) same_device = folder.st_dev == st.st_dev;
  if (same_device) {
    mode_t mode = st.st_mode & 07777;
    keep_attributes(src, t);
    err = install(t, src, source);
    if (err != ERROR_SUCCESS) (void)fchmod(src, mode);  // the source stays as it was
  } else if (copy_allowed) {
    err = replace_through_temp(t, [&](int fd) { return copy_bytes(src, fd); });
    if (err == ERROR_SUCCESS && unlink(source.c_str()) != 0) err = win32_error_from_errno(errno);
  } else {
    err = ERROR_NOT_SAME_DEVICE;
  }
  close(src);
  return err;
}

DWORD replace_file_with_copy(int source, const struct stat& source_st, const std::string& path) {
  Target t;
  DWORD err = find_target(path, &t);
  if (err != ERROR_SUCCESS) return err;
  return replace_through_temp(t, [&](int fd) {
    if (!t.exists && fchmod(fd, source_st.st_mode & 0777) != 0) return false;
    if (!copy_bytes(source, fd)) return false;
    const struct timespec times[2] = {source_st.st_atim, source_st.st_mtim};
    return futimens(fd, times) == 0;
  });
}

}  // namespace platform
