/*
 * Runs a program in a forked child, with its script, dump and error output in a fresh temporary
 * folder, while the parent polls for its end. The parent reads the results into a Run only after
 * the child is gone, and deletes the folder last.
 */
#include "run_program.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace skeleton_test {

namespace {
std::string read_file(const std::filesystem::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  // Stepping past the inserted text keeps a replacement that contains the searched word from being
  // replaced again.
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}
}  // namespace

Run run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& script,
                const std::map<std::string, std::string>& env) {
  char pattern[] = "/tmp/skeleton_run_XXXXXX";
  std::filesystem::path dir = mkdtemp(pattern);
  std::filesystem::path script_path = dir / "script.txt", dump_path = dir / "dump.txt", err_path = dir / "stderr.txt";
  std::ofstream(script_path) << replace_all(script, "DUMP", dump_path.string()) << "\n";

  Run run;
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("PLATFORM_SCRIPT", script_path.c_str(), 1);
    // Set after the two fixed variables, so a caller's entry of the same name wins.
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    // Reached only when execv fails; _exit skips the exit handlers and stream buffers copied from
    // the test process.
    _exit(127);
  }
  // A program that never ends is a failure, not a hang of the test run.
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 10) {
    pid_t r = waitpid(pid, &status, WNOHANG);
    if (r == pid) break;
    if (waited_ms > 60000) {
      kill(pid, SIGKILL);
      // Reaps the killed child; its status is then a signal, so exit_code stays -1.
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.stderr_text = read_file(err_path);
  run.dumped = std::filesystem::exists(dump_path);
  if (run.dumped) run.dump = read_file(dump_path);
  std::filesystem::remove_all(dir);
  return run;
}

}  // namespace skeleton_test
