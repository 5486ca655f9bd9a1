/*
 * Starts a program as a child process with the headless backend chosen through its environment,
 * then polls until it exits or its minute is up. The script and the child's stderr pass through
 * files in the given folder. run_program and run_with_dump are thin layers over run_headless, the
 * second reading back the dump the script wrote.
 */
#include "headless_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "files.h"

namespace program_test {

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  // Moving past the inserted text keeps it from being searched again: "a" to "aa" turns "aba" into
  // "aabaa" and stops.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}

Run run_headless(const std::string& exe, const std::vector<std::string>& args, const std::string& folder,
                 const std::string& script, const std::map<std::string, std::string>& env) {
  const std::string script_path = folder + "/script.txt", err_path = folder + "/stderr.txt";
  // The temporary stream closes at the end of this statement, so the script is complete before the
  // child starts.
  std::ofstream(script_path) << script;
  std::vector<std::string> words{exe};
  words.insert(words.end(), args.begin(), args.end());
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("PLATFORM_SCRIPT", script_path.c_str(), 1);
    // Set last, so an entry of the caller's with the same name wins over the two above.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached when execv fails; the parent sees exit code 127.
    _exit(127);
  }
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 5) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (waited_ms > 60000) {
      kill(pid, SIGKILL);
      // Reaps the killed child; its status is no normal exit, so exit_code stays -1.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  Run run;
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.stderr_text = text_of(err_path);
  return run;
}

int run_program(const std::string& exe, const TempDir& dir, const std::string& script) {
  return run_headless(exe, {}, dir.folder().string(), script).exit_code;
}

DumpRun run_with_dump(const std::string& exe, const std::vector<std::string>& args, const std::string& script,
                      const std::map<std::string, std::string>& env) {
  TempDir dir;
  const std::string dump_path = dir.path("dump.txt");
  DumpRun run;
  static_cast<Run&>(run) =
      run_headless(exe, args, dir.folder().string(), replace_all(script, "DUMP", dump_path) + "\n", env);
  run.dumped = std::filesystem::exists(dump_path);
  if (run.dumped) run.dump = text_of(dump_path);
  return run;
}

}  // namespace program_test
