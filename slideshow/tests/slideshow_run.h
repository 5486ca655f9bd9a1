// Runs the real slideshow on the headless backend in a folder of its own:
// its images, its registry store (XDG_CONFIG_HOME) and the screenshots and
// dumps its script writes. In a script, DIR stands for that folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/registry.h>

namespace slideshow_test {

struct RunResult {
  int exit_code = -1000;  // -1000: the program did not end by itself
  std::string stderr_text;
};

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);

class SlideshowProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The program with these arguments and script (DIR replaced), extra
  // environment variables added.
  RunResult run(const std::vector<std::string>& args, const std::string& script,
          const std::map<std::string, std::string>& env = {});

  // A file in the folder.
  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const;
  std::string read(const std::string& name) const;
  void write(const std::string& name, const std::string& bytes) const;

  // Writes a w x h picture of one colour, in the format its extension names
  // (".txt" and other unknown ones get PNG bytes).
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

  std::string dir_;

 private:
  static ULONG_PTR gdiplus_;
  std::string old_config_;
  bool had_config_ = false;
};

// The desktop colour the program starts with.
inline constexpr Pixel kDesktop{58, 110, 165};

}  // namespace slideshow_test
