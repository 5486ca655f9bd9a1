// Runs a built program on the headless backend with a driver script, the
// way a user would start it, and reports what happened.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace skeleton_test {

struct Run {
  int exit_code = -1;   // the program's exit code; -1 when it did not end normally
  std::string stderr_text;
  std::string dump;     // the text of the script's `dump` file, empty when none was written
  bool dumped = false;
};

// `script` is the driver script; the word DUMP in it stands for the dump
// file's path. `env` adds variables (PLATFORM_SCREEN, PLATFORM_WORKAREA).
Run run_program(const std::string& exe, const std::vector<std::string>& args, const std::string& script,
                const std::map<std::string, std::string>& env = {});

}  // namespace skeleton_test
