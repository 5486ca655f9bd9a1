#include "registry/reg_file.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>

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
  fprintf(stderr, "registry: %s: %s; its contents are ignored\n", path.c_str(), what.c_str());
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
  return (e == EACCES || e == EPERM || e == EROFS) ? ERROR_ACCESS_DENIED : ERROR_CANTWRITE;
}

Loaded read_store(const std::string& path) {
  Loaded out;
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno != ENOENT) {
      out.healthy = false;
      report_once(path, std::string("cannot be read (") + strerror(errno) + ")");
    }
    return out;
  }
  struct stat st;
  std::string text;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxStoreBytes;
  if (ok) {
    char buf[65536];
    for (;;) {
      ssize_t n = read(fd, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) ok = false;
      if (n <= 0) break;
      text.append(buf, size_t(n));
      if (text.size() > size_t(kMaxStoreBytes)) {
        ok = false;
        break;
      }
    }
  }
  close(fd);
  if (!ok) {
    out.healthy = false;
    report_once(path, "cannot be read");
    return out;
  }
  std::string error;
  auto parsed = parse_store(text, &error);
  if (!parsed) {
    out.healthy = false;
    report_once(path, "not a registry file (" + error + ")");
    return out;
  }
  out.store = std::move(*parsed);
  return out;
}

bool write_all(int fd, const std::string& data) {
  size_t done = 0;
  while (done < data.size()) {
    ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

// Writes the text beside the store and renames it over the store, so a reader
// sees either the old file or the new one, never a part.
LONG replace_file(const std::string& path, const std::string& text) {
  std::string tmp = path + ".XXXXXX";
  int fd = mkostemp(tmp.data(), O_CLOEXEC);
  if (fd < 0) return error_from_errno(errno);
  bool ok = fchmod(fd, 0600) == 0 && write_all(fd, text) && fsync(fd) == 0;
  int e = errno;
  ok = (close(fd) == 0) && ok;
  if (ok && rename(tmp.c_str(), path.c_str()) == 0) return ERROR_SUCCESS;
  e = errno ? errno : e;
  unlink(tmp.c_str());
  return error_from_errno(e);
}

}  // namespace

std::string store_path() { return config_home() + "/varneta/registry.reg"; }

Loaded load_store() { return read_store(store_path()); }

LONG update_store(const std::function<LONG(Loaded& current, bool& write)>& change) {
  const std::string path = store_path();
  const std::string dir = path.substr(0, path.rfind('/'));
  if (!make_dirs(dir)) return error_from_errno(errno);

  int lock = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (lock < 0) return error_from_errno(errno);
  while (flock(lock, LOCK_EX) != 0) {
    if (errno != EINTR) {
      int e = errno;
      close(lock);
      return error_from_errno(e);
    }
  }
  Loaded current = read_store(path);
  bool write = false;
  LONG result = change(current, write);
  if (result == ERROR_SUCCESS && write) result = replace_file(path, format_store(current.store));
  close(lock);  // releases the lock
  return result;
}

}  // namespace platform::reg
