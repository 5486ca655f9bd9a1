#include "core/modules.h"

#include <dlfcn.h>
#include <unistd.h>

#include <map>
#include <mutex>

namespace platform {
namespace {

// Folders above the program's own where a build tree's top, with its
// modules, may lie.
constexpr int kLevelsUp = 4;

std::string executable_folder() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf);
  if (n <= 0 || n == sizeof buf) return {};
  std::string path(buf, static_cast<size_t>(n));
  return path.substr(0, path.rfind('/'));
}

struct Opened {
  void* handle = nullptr;
  std::string error;  // why there is no handle
};

Opened open_beside_program(const std::string& file) {
  Opened m;
  std::string folder = executable_folder();
  std::string tried;
  for (int up = 0; up <= kLevelsUp && !folder.empty(); ++up) {
    const std::string path = folder + "/" + file;
    // Above the program only a build tree's top holds modules: an installed
    // program never takes a file of that name from the folders over its own.
    const bool may_hold = up == 0 || access((folder + "/CMakeCache.txt").c_str(), F_OK) == 0;
    if (may_hold && access(path.c_str(), F_OK) == 0) {
      // Bound at once, so that a module which does not fit this program fails
      // here and not at some later call.
      m.handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
      if (!m.handle) m.error = dlerror();
      return m;
    }
    tried += (tried.empty() ? "" : ", ") + folder;
    const size_t slash = folder.rfind('/');
    folder.resize(slash == std::string::npos ? 0 : slash);
  }
  m.error = "no " + file + " in " + (tried.empty() ? std::string("the program's folder") : tried);
  return m;
}

}  // namespace

void* open_module(const char* file, std::string* why) {
  static std::mutex lock;
  static std::map<std::string, Opened> opened;
  std::lock_guard<std::mutex> hold(lock);
  auto it = opened.find(file);
  if (it == opened.end()) it = opened.emplace(file, open_beside_program(file)).first;
  if (!it->second.handle) *why = it->second.error;
  return it->second.handle;
}

void* module_symbol(const char* file, const char* symbol, std::string* why) {
  void* module = open_module(file, why);
  if (!module) return nullptr;
  void* found = dlsym(module, symbol);
  if (!found) *why = std::string(file) + " has no " + symbol;
  return found;
}

}  // namespace platform
