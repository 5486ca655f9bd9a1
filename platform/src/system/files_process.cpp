// The process's folders: its executable, current and temporary folders.
#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <platform/utf.h>

#include "system/files_internal.h"

using namespace platform;

namespace {

// Win32's rule for module names: a short buffer gets what fits, terminated,
// and the result is the buffer's size.
DWORD copy_truncating(const std::u16string& s, LPWSTR buffer, DWORD size) {
  if (!buffer || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (s.size() >= size) {
    std::memcpy(buffer, s.data(), (size - 1) * sizeof(WCHAR));
    buffer[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::memcpy(buffer, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(s.size());
}

// The rule for folder names: a short buffer is left alone and the result is
// the size needed, terminator included.
DWORD copy_or_need(const std::u16string& s, LPWSTR buffer, DWORD size) {
  if (!buffer || s.size() >= size) return static_cast<DWORD>(s.size() + 1);
  std::memcpy(buffer, s.c_str(), (s.size() + 1) * sizeof(WCHAR));
  return static_cast<DWORD>(s.size());
}

std::string executable_path() {
  char buf[PATH_MAX];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  return n > 0 ? std::string(buf, n) : std::string();
}

std::string module_path(HMODULE module) {
  Dl_info info{};
  if (module && dladdr(reinterpret_cast<void*>(module), &info) && info.dli_fname && std::strchr(info.dli_fname, '/')) {
    char real[PATH_MAX];
    if (realpath(info.dli_fname, real)) return real;
  }
  return executable_path();
}

}  // namespace

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
  std::string path = module_path(module);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return 0;
  }
  return copy_truncating(to_utf16(path), buffer, size);
}

DWORD GetCurrentDirectoryW(DWORD size, LPWSTR buffer) {
  char buf[PATH_MAX];
  if (!getcwd(buf, sizeof buf)) {
    fail_errno();
    return 0;
  }
  return copy_or_need(to_utf16(buf), buffer, size);
}

BOOL SetCurrentDirectoryW(LPCWSTR path) {
  std::string p;
  if (!system_path(path, &p)) {
    SetLastError(ERROR_INVALID_NAME);
    return FALSE;
  }
  if (chdir(p.c_str()) != 0) {
    if (errno == ENOENT) {
      SetLastError(ERROR_FILE_NOT_FOUND);
      return FALSE;
    }
    return fail_errno();
  }
  return TRUE;
}

DWORD GetTempPathW(DWORD size, LPWSTR buffer) {
  const char* env = getenv("TMPDIR");
  std::string dir = env && *env ? env : "/tmp";
  if (dir.back() != '/') dir += '/';
  return copy_or_need(to_utf16(dir), buffer, size);
}
