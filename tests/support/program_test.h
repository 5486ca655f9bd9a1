// A test of a program's real executable on the headless backend: a GDI+
// session for its fixture images, a fresh folder for its files, the program
// run on a driver script there, and the screenshots the script writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include <platform/types.h>

#include "files.h"
#include "headless_run.h"
#include "pictures.h"
#include "temp_dir.h"

namespace program_test {

class ProgramTest : public ::testing::Test {
 protected:
  // `exe` is the program; `client` the size every screenshot must have
  // ({0, 0}: any).
  explicit ProgramTest(std::string exe, SIZE client = {0, 0}) : exe_(std::move(exe)), client_(client) {}
  void SetUp() override;
  void TearDown() override;

  // A file in the folder.
  std::string file(const std::string& name) const { return dir_.path(name); }
  // The program run on `script`; its exit code. Its stderr is kept.
  int run(const std::string& script) { return run_program(exe_, dir_, script); }
  std::string stderr_text() const { return text_of(file("stderr.txt")); }

  // The script line that takes a screenshot into the folder, and the
  // picture it took (a failed test when it is missing or of another size).
  std::string shot(const std::string& name) const { return "screenshot " + file(name) + "\n"; }
  Picture screenshot(const std::string& name) const;

  TempDir dir_;

 private:
  std::string exe_;
  SIZE client_;
  ULONG_PTR token_ = 0;
};

}  // namespace program_test
