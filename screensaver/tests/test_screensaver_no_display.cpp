// Started where no display can be opened, the program says so and fails;
// it never falls back to running invisibly unless headless is asked for.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace {

struct Ended {
  int code = -1;
  std::string err;
};

// The program with only these variables (and HOME, for its settings).
Ended run_with(const std::vector<std::string>& vars, const std::string& err_path) {
  std::vector<std::string> env = vars;
  env.push_back("HOME=" + std::filesystem::path(err_path).parent_path().string());
  std::vector<char*> envp;
  for (auto& v : env) envp.push_back(v.data());
  envp.push_back(nullptr);
  std::string exe = SCREENSAVER_EXE, arg = "/s";
  char* argv[] = {exe.data(), arg.data(), nullptr};
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  Ended out;
  if (posix_spawn(&pid, exe.c_str(), &files, nullptr, argv, envp.data()) != 0) return out;
  posix_spawn_file_actions_destroy(&files);
  int status = 0;
  waitpid(pid, &status, 0);
  out.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err_path);
  std::stringstream text;
  text << in.rdbuf();
  out.err = text.str();
  return out;
}

TEST(ScreensaverNoDisplay, SaysWhichDisplayCannotBeOpenedAndFails) {
  program_test::TempDir dir;
  struct Case {
    std::vector<std::string> vars;
    std::string says;
  } cases[] = {
      {{}, "screensaver: cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set"},
      {{"DISPLAY=:97531"}, "screensaver: cannot open display \":97531\""},
      {{"DISPLAY=:97531", "PLATFORM_BACKEND=gtk"}, "screensaver: cannot open display \":97531\""},
  };
  for (const Case& c : cases) {
    Ended r = run_with(c.vars, dir.path("stderr.txt"));
    EXPECT_EQ(r.code, 1) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  // Headless when asked for: the settings dialog runs and is closed.
  Ended asked = run_with({"PLATFORM_BACKEND=headless"}, dir.path("stderr.txt"));
  EXPECT_EQ(asked.code, 0) << asked.err;
}

}  // namespace
