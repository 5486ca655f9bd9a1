#include "registry/reg_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>
#include <set>

#include "system/files_internal.h"

namespace platform::reg {
namespace {

constexpr off_t kMaxStoreBytes = 64 << 20;

std::string config_home() {
  const char* xdg = getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return xdg;  // relative values are ignored, as the XDG rules say
  const char* home = getenv("HOME");
  if (!home || !home[0]) {
    struct passwd* pw = getpwuid(getuid());
    home = pw ? pw->pw_dir : "/tmp";
  }
  return std::string(home) + "/.config";
}

void report_once(const std::string& path, const std::string& what) {
  static std::mutex lock;
  static std::set<std::string> reported;
  std::lock_guard<std::mutex> guard(lock);
  if (!reported.insert(path).second) return;
  fprintf(stderr, "registry: %s: %s\n", path.c_str(), what.c_str());
}

bool make_dirs(const std::string& dir) {
  for (size_t i = 1; i <= dir.size(); ++i) {
    if (i < dir.size() && dir[i] != '/') continue;
    std::string prefix = dir.substr(0, i);
    if (mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

LONG error_from_errno(int e) {
  if (e == EACCES || e == EPERM || e == EROFS) return ERROR_ACCESS_DENIED;
  if (e == ENOSPC || e == EDQUOT) return ERROR_DISK_FULL;
  return ERROR_CANTWRITE;
}

std::string folder_of(const std::string& path) { return path.substr(0, path.rfind('/')); }

// What a file was when it was read: a change of any of these is a new file.
struct Identity {
  bool present = false;
  dev_t dev = 0;
  ino_t ino = 0;
  off_t size = 0;
  timespec mtime{};

  static Identity of(const struct stat& st) { return {true, st.st_dev, st.st_ino, st.st_size, st.st_mtim}; }
  bool operator==(const Identity& o) const {
    return present == o.present && dev == o.dev && ino == o.ino && size == o.size &&
           mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec;
  }
};

struct Snapshot {
  std::shared_ptr<const Loaded> loaded;
  LONG write_error = ERROR_SUCCESS;  // the file is there but could not be read: never written over
  bool move_aside = false;           // the file is not text: kept under another name
};

// The last store read. Its file stays open so that its inode number is not
// given to another file while the cache names it.
struct Cache {
  std::mutex lock;
  std::string path;
  Identity identity;
  Snapshot snapshot;
  int fd = -1;

  void keep(const std::string& p, const Identity& id, Snapshot s, int file) {
    if (fd >= 0) close(fd);
    path = p;
    identity = id;
    snapshot = std::move(s);
    fd = file;
  }
} cache;

bool read_all(int fd, std::string* text) {
  char buf[65536];
  for (;;) {
    ssize_t n = read(fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) return true;
    text->append(buf, size_t(n));
    if (text->size() > size_t(kMaxStoreBytes)) return false;
  }
}

Snapshot unreadable(const std::string& path, LONG error, const std::string& why) {
  report_once(path, why + "; settings are not saved over it");
  auto loaded = std::make_shared<Loaded>();
  loaded->healthy = false;
  return {loaded, error, false};
}

// The store as it is now, from the cache when the file is the one read last.
Snapshot current(const std::string& path) {
  std::lock_guard<std::mutex> guard(cache.lock);
  struct stat st;
  Identity now;
  if (stat(path.c_str(), &st) == 0) now = Identity::of(st);
  if (cache.snapshot.loaded && cache.path == path && cache.identity == now) return cache.snapshot;

  // A FIFO or device in its place must not block the program.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    int e = errno;
    if (e == ENOENT) {
      cache.keep(path, Identity{}, {std::make_shared<Loaded>(), ERROR_SUCCESS, false}, -1);
      return cache.snapshot;
    }
    // Not cached: it may become readable.
    return unreadable(path, error_from_errno(e), std::string("cannot be read (") + strerror(e) + ")");
  }
  std::string text;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > kMaxStoreBytes) {
    close(fd);
    return unreadable(path, ERROR_CANTWRITE, "not a regular file of at most 64 MB");
  }
  if (!read_all(fd, &text)) {
    int e = errno;
    close(fd);
    return unreadable(path, error_from_errno(e), std::string("cannot be read (") + strerror(e) + ")");
  }
  auto loaded = std::make_shared<Loaded>();
  Snapshot snap{loaded, ERROR_SUCCESS, false};
  if (auto doc = Document::parse(text)) {
    loaded->doc = std::move(*doc);
    if (size_t line = loaded->doc.first_unread_line())
      report_once(path, "line " + std::to_string(line) + " is not understood; it is kept as it is");
  } else {
    loaded->healthy = false;
    snap.move_aside = true;
    report_once(path, "not readable as text; it is moved aside when a setting is saved");
  }
  cache.keep(path, Identity::of(st), snap, fd);
  return snap;
}

// Where writing to `path` lands: a symlink's target (and its target's).
bool resolve_links(const std::string& path, std::string* target) {
  std::string p = path;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat st;
    if (lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      *target = p;
      return true;
    }
    char buf[4096];
    ssize_t n = readlink(p.c_str(), buf, sizeof buf - 1);
    if (n <= 0) return false;
    std::string next(buf, size_t(n));
    p = next[0] == '/' ? next : folder_of(p) + "/" + next;
  }
  errno = ELOOP;
  return false;
}

// The store is written through the layer's one file-replacing routine, whose
// temporary files are "<store>.save-" and six letters or digits: a name no
// user picks by chance, so a killed writer's leftovers can be removed without
// touching a file of the user's such as "registry.reg.backup".
constexpr std::string_view kTempInfix = ".save-";

void remove_stale_temps(const std::string& target) {
  const std::string dir = folder_of(target);
  const std::string prefix = target.substr(dir.size() + 1) + std::string(kTempInfix);
  DIR* d = opendir(dir.c_str());
  if (!d) return;
  while (struct dirent* e = readdir(d)) {
    std::string_view name = e->d_name;
    if (name.size() != prefix.size() + 6 || name.substr(0, prefix.size()) != prefix) continue;
    bool random = true;
    for (char c : name.substr(prefix.size()))
      random = random && ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'));
    struct stat st;
    if (!random || fstatat(dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(st.st_mode) && st.st_uid == getuid()) unlinkat(dirfd(d), e->d_name, 0);
  }
  closedir(d);
}

// Renames the file to "<name>.bad-YYYYmmdd-HHMMSS" (a number after it when
// that is taken); never over another file.
bool move_aside(const std::string& target, std::string* aside) {
  time_t now = time(nullptr);
  struct tm tm;
  localtime_r(&now, &tm);
  char stamp[32];
  strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  for (int n = 1; n < 100; ++n) {
    *aside = target + ".bad-" + stamp + (n > 1 ? "-" + std::to_string(n) : "");
    if (renameat2(AT_FDCWD, target.c_str(), AT_FDCWD, aside->c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EEXIST) continue;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: look first.
    struct stat st;
    if (lstat(aside->c_str(), &st) == 0) continue;
    return rename(target.c_str(), aside->c_str()) == 0;
  }
  errno = EEXIST;
  return false;
}

// Replaces the store's contents as every save does (mode, owner, hard links
// kept; a store the user may not write is refused). A new store is private.
// *kept is an open descriptor of the written file.
LONG replace_file(const std::string& target, const std::string& text, int* kept) {
  int fresh = open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fresh >= 0) close(fresh);
  const DWORD e = platform::replace_file_contents(target, text.data(), text.size());
  if (e != ERROR_SUCCESS) {
    if (fresh >= 0) unlink(target.c_str());
    return e == ERROR_ACCESS_DENIED ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
  }
  *kept = open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  return *kept >= 0 ? ERROR_SUCCESS : error_from_errno(errno);
}

// Writes `next` in the store's place, as update_store describes.
LONG write_store(const std::string& path, const Snapshot& was, Loaded next) {
  if (was.write_error) return was.write_error;
  std::string target;
  if (!resolve_links(path, &target)) return error_from_errno(errno);
  if (was.move_aside) {
    std::string aside;
    if (!move_aside(target, &aside)) {
      fprintf(stderr, "registry: %s: not readable as text and cannot be moved aside (%s); not written\n",
              target.c_str(), strerror(errno));
      return error_from_errno(errno);
    }
    fprintf(stderr, "registry: %s: not readable as text; kept as %s, a new store is written\n", target.c_str(),
            aside.c_str());
  }
  remove_stale_temps(target);
  int fd = -1;
  if (LONG e = replace_file(target, next.doc.text(), &fd)) return e;
  struct stat st;
  fstat(fd, &st);
  next.healthy = true;
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.keep(path, Identity::of(st), {std::make_shared<Loaded>(std::move(next)), ERROR_SUCCESS, false}, fd);
  return ERROR_SUCCESS;
}

}  // namespace

std::string store_path() { return config_home() + "/varneta/registry.reg"; }

std::shared_ptr<const Loaded> load_store() { return current(store_path()).loaded; }

LONG update_store(const std::function<LONG(Loaded& current, bool& write)>& change) {
  const std::string path = store_path();
  if (!make_dirs(folder_of(path))) return error_from_errno(errno);

  int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return error_from_errno(errno);
  while (flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) {
      int e = errno;
      close(lock);
      return error_from_errno(e);
    }
  }
  const Snapshot was = current(path);
  Loaded next = *was.loaded;
  bool write = false;
  LONG result = change(next, write);
  if (result == ERROR_SUCCESS && write) result = write_store(path, was, std::move(next));
  close(lock);  // releases the lock
  return result;
}

}  // namespace platform::reg
