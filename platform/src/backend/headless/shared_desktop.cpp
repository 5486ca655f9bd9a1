/*
 * Makes the windows of one process known to others through small files in a common folder. publish
 * writes a window's file, withdraw removes it, the destructor removes what the process still has
 * there, and find reads the files of other processes. An empty folder_ turns these off. The file
 * name carries the process id and the handle, so the pattern find scans for must match what
 * file_of prints.
 */
#include "backend/headless/shared_desktop.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <platform/strings.h>
#include <platform/utf.h>

namespace platform {
namespace {

// Signal 0 tests for the process without sending anything; EPERM means it exists but may not be
// signalled.
bool alive(long pid) { return kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM; }

}  // namespace

SharedDesktop::SharedDesktop() {
  if (const char* d = std::getenv("PLATFORM_HEADLESS_DESKTOP"); d && *d) {
    folder_ = d;
    mkdir(folder_.c_str(), 0700);
  }
}

SharedDesktop::~SharedDesktop() {
  if (folder_.empty()) return;
  // Whatever this process still shows goes with it.
  const std::string mine = std::to_string(getpid()) + "-";
  // The dash keeps process 12 from matching files of 123. The prefix also catches left-over .part
  // files.
  if (DIR* dir = opendir(folder_.c_str())) {
    while (dirent* e = readdir(dir))
      if (std::string(e->d_name).rfind(mine, 0) == 0) unlink((folder_ + "/" + e->d_name).c_str());
    closedir(dir);
  }
}

std::string SharedDesktop::file_of(HWND h) const {
  char name[64];
  std::snprintf(name, sizeof name, "/%ld-%llx", static_cast<long>(getpid()),
                static_cast<unsigned long long>(reinterpret_cast<uintptr_t>(h)));
  return folder_ + name;
}

void SharedDesktop::publish(HWND h, const std::u16string& class_name, const std::u16string& title) {
  if (folder_.empty()) return;
  // Written aside and renamed, so a reader never sees half a record.
  const std::string file = file_of(h), part = file + ".part";
  {
    // The block closes the file before the rename, so buffered text has been written out by then.
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out << to_utf8(class_name) << '\n' << to_utf8(title);
  }
  std::rename(part.c_str(), file.c_str());
}

void SharedDesktop::withdraw(HWND h) {
  if (!folder_.empty()) unlink(file_of(h).c_str());
}

uintptr_t SharedDesktop::find(const char16_t* class_name, const char16_t* title) const {
  if (folder_.empty()) return 0;
  DIR* dir = opendir(folder_.c_str());
  if (!dir) return 0;
  uintptr_t found = 0;
  while (dirent* e = readdir(dir)) {
    long pid = 0;
    unsigned long long hwnd = 0;
    int used = 0;
    // %n is not counted in the result, so 2 is full success. used must land on the end of the
    // name, which skips .part files.
    if (std::sscanf(e->d_name, "%ld-%llx%n", &pid, &hwnd, &used) != 2 || e->d_name[used]) continue;
    if (pid == getpid()) continue;
    const std::string file = folder_ + "/" + e->d_name;
    if (!alive(pid)) {
      unlink(file.c_str());
      continue;
    }
    std::ifstream in(file, std::ios::binary);
    std::string cls, text;
    // The first line is the class; the rest, line breaks included, is the title.
    std::getline(in, cls);
    std::stringstream rest;
    rest << in.rdbuf();
    text = rest.str();
    if (class_name && _wcsicmp(to_utf16(cls).c_str(), class_name) != 0) continue;
    if (title && to_utf16(text) != title) continue;
    // Any id that is not 0 names it; the process and the handle keep it unique.
    found = (static_cast<uintptr_t>(pid) << 32) | (hwnd & 0xFFFFFFFFu);
    break;
  }
  closedir(dir);
  return found;
}

}  // namespace platform
