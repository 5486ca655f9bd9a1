// Runs a real program on the headless backend in a folder of its own: its
// images, its registry store (XDG_CONFIG_HOME, which this process shares so
// the test can read and seed the program's settings) and the screenshots and
// dumps its script writes. In a script and in arguments, DIR stands for that
// folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/registry.h>

#include "headless_run.h"

namespace program_test {

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);

struct FolderRun : Run {
  // Whether the driver reported script steps that never ran.
  bool ended_early() const { return stderr_text.find("did not run") != std::string::npos; }
};

class ProgramFolder : public ::testing::Test {
 protected:
  // `exe` is the program; `settings_key` its key under HKEY_CURRENT_USER.
  ProgramFolder(std::string exe, std::u16string settings_key)
      : exe_(std::move(exe)), settings_key_(std::move(settings_key)) {}

  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The program with these arguments and script, extra environment
  // variables added.
  FolderRun run(const std::vector<std::string>& args, const std::string& script,
                const std::map<std::string, std::string>& env = {});

  // A file in the folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const;
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;
  void mkdir(const std::string& name) const;

  // Writes a w x h picture of one colour, in the format its extension names
  // (".txt" and other unknown ones get PNG bytes) or the one `format` names.
  void image(const std::string& name, int w, int h, Pixel colour, const char* format = nullptr);
  // A pixel of a screenshot the script wrote.
  Pixel pixel(const std::string& screenshot, int x, int y);

  // The settings key of the run's registry: a value's type and bytes, or
  // nothing when it is absent; whether the key exists.
  bool key_exists();
  std::optional<std::pair<DWORD, std::vector<BYTE>>> value(const char16_t* name);
  void set_value(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes);
  void set_dword(const char16_t* name, DWORD v) {
    set_value(name, REG_DWORD, {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
  }
  std::string store_file() const { return dir_ + "/config/varneta/registry.reg"; }

  // Sets (or, with nothing, removes) a variable of this process and so of
  // the program's, until the test ends.
  void set_env(const std::string& name, const std::optional<std::string>& value);

  std::string dir_;

 private:
  static ULONG_PTR gdiplus_;
  std::string exe_;
  std::u16string settings_key_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};

}  // namespace program_test
