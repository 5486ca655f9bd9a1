/*
 * Takes write access away, then finds out by really opening for writing whether that worked, and
 * gives the old mode back at the end.
 */
#include "unwritable.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace program_test {

Unwritable::Unwritable(std::string path, unsigned mode) : path_(std::move(path)) {
  struct stat st {};
  if (stat(path_.c_str(), &st) != 0) return;
  old_mode_ = st.st_mode & 07777;
  chmod(path_.c_str(), mode);
  // Comes after chmod, because an immutable file refuses a mode change; the destructor clears the
  // flag first for the same reason.
  if (geteuid() == 0) set_immutable(true);
  if (S_ISDIR(st.st_mode)) {
    const std::string probe = path_ + "/.probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    // Being able to create a file means the folder is still writable.
    works_ = fd < 0;
    if (fd >= 0) close(fd), unlink(probe.c_str());
  } else {
    int fd = open(path_.c_str(), O_WRONLY | O_APPEND);
    works_ = fd < 0;
    if (fd >= 0) close(fd);
  }
}

Unwritable::~Unwritable() {
  if (geteuid() == 0) set_immutable(false);
  chmod(path_.c_str(), old_mode_);
}

void Unwritable::set_immutable(bool on) {
  int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
  if (fd < 0) return;
  int flags = 0;
  if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  close(fd);
}

}  // namespace program_test
