// Runs a built program on the headless backend with a driver script, the way
// a user would start it, and reports how it ended.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "temp_dir.h"

namespace program_test {

struct Run {
  int exit_code = -1;  // the program's exit code; -1 when it did not end normally
  std::string stderr_text;
};

// Runs `exe` with `args`: the script goes to folder/script.txt as it stands,
// the program's stderr to folder/stderr.txt; `env` adds variables. A program
// that has not ended after a minute is killed, so it fails the test instead
// of hanging the run.
Run run_headless(const std::string& exe, const std::vector<std::string>& args, const std::string& folder,
                 const std::string& script, const std::map<std::string, std::string>& env = {});

// `exe` without arguments, its files in `dir`; the exit code.
int run_program(const std::string& exe, const TempDir& dir, const std::string& script);

struct DumpRun : Run {
  std::string dump;  // the text of the script's dump file, empty when none was written
  bool dumped = false;
};
// `exe` in a folder of its own; the word DUMP in `script` stands for the
// path of the dump file.
DumpRun run_with_dump(const std::string& exe, const std::vector<std::string>& args, const std::string& script,
                      const std::map<std::string, std::string>& env = {});

// `s` with every `from` replaced by `to`.
std::string replace_all(std::string s, const std::string& from, const std::string& to);

}  // namespace program_test
