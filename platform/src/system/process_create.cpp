// CreateProcessW: posix_spawn of the program itself, no shell.
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include <platform/cmdline.h>
#include <platform/files.h>
#include <platform/process.h>
#include <platform/utf.h>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

extern char** environ;

namespace {

// A started child. It is reaped when its handle closes if it has ended,
// otherwise left to the system (the suite never waits for its children).
struct ProcessObject : platform::KernelObject {
  explicit ProcessObject(pid_t p) : pid(p) {}
  ~ProcessObject() override {
    if (pid > 0) waitpid(pid, nullptr, WNOHANG);
  }
  pid_t pid;
};

struct ThreadObject : platform::KernelObject {};

}  // namespace

BOOL CreateProcessW(LPCWSTR application, LPWSTR command_line, LPSECURITY_ATTRIBUTES, LPSECURITY_ATTRIBUTES,
                    BOOL, DWORD, LPVOID, LPCWSTR current_directory, LPSTARTUPINFOW, LPPROCESS_INFORMATION info) {
  if ((!application || !*application) && (!command_line || !*command_line)) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::vector<std::u16string> words = platform::split_command_line(command_line ? command_line : u"");
  std::string program;
  if (application && *application) {
    if (!platform::system_path(application, &program)) return FALSE;
  } else if (words.empty() || words[0].empty() || !platform::system_path(words[0].c_str(), &program)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::vector<std::string> args;
  for (const auto& w : words) args.push_back(platform::to_utf8(w));
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  std::string cwd;
  if (current_directory && !platform::system_path(current_directory, &cwd)) return FALSE;
  std::string old_cwd;
  if (!cwd.empty()) {
    // posix_spawn has no portable working-folder attribute: change it around the call.
    char buf[4096];
    if (getcwd(buf, sizeof buf)) old_cwd = buf;
    if (chdir(cwd.c_str()) != 0) {
      SetLastError(ERROR_DIRECTORY);
      return FALSE;
    }
  }
  pid_t pid = 0;
  int err = posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ);
  if (!old_cwd.empty() && chdir(old_cwd.c_str()) != 0) {
    // the parent's folder is gone; nothing more to do about it
  }
  if (err != 0) {
    SetLastError(err == ENOENT ? ERROR_FILE_NOT_FOUND : platform::win32_error_from_errno(err));
    return FALSE;
  }
  HANDLE process = platform::add_kernel_object(std::make_unique<ProcessObject>(pid));
  HANDLE thread = platform::add_kernel_object(std::make_unique<ThreadObject>());
  if (info) {
    info->hProcess = process;
    info->hThread = thread;
    info->dwProcessId = static_cast<DWORD>(pid);
    info->dwThreadId = static_cast<DWORD>(pid);
  } else {
    CloseHandle(process);
    CloseHandle(thread);
  }
  return TRUE;
}
