// Runs the real screen saver on the headless backend in a folder of its own:
// its photographs, its registry store (XDG_CONFIG_HOME), its home (so the
// picture folder is a known one) and the screenshots and dumps its script
// writes. In a script and in arguments, DIR stands for that folder.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/registry.h>

namespace screensaver_test {

struct RunResult {
  int exit_code = -1000;  // -1000: the program did not end by itself
  std::string stderr_text;
  // Whether the driver reported script steps that never ran.
  bool ended_early() const { return stderr_text.find("did not run") != std::string::npos; }
};

struct Pixel {
  int r, g, b;
  bool operator==(const Pixel&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Pixel& p);

class ScreensaverProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  // The program with these arguments and script, extra environment
  // variables added.
  RunResult run(const std::vector<std::string>& args, const std::string& script,
                const std::map<std::string, std::string>& env = {});

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  bool exists(const std::string& name) const;
  std::string read(const std::string& name) const;
  void mkdir(const std::string& name) const;

  // A w x h picture of one colour, in the format of its extension.
  void image(const std::string& name, int w, int h, Pixel colour);
  // A pixel of a screenshot the script wrote.
  Pixel pixel(const std::string& screenshot, int x, int y);

  // The settings key of the run's registry.
  bool key_exists();
  std::optional<std::pair<DWORD, std::vector<BYTE>>> value(const char16_t* name);
  void set_value(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes);
  void set_dword(const char16_t* name, DWORD v) {
    set_value(name, REG_DWORD, {BYTE(v), BYTE(v >> 8), BYTE(v >> 16), BYTE(v >> 24)});
  }
  void set_folder(const std::string& folder);
  // REG_SZ bytes of a text: UTF-16LE with the terminating zero.
  static std::vector<BYTE> sz_bytes(const std::string& text);

  std::string dir_;

 private:
  static ULONG_PTR gdiplus_;
  std::map<std::string, std::optional<std::string>> saved_env_;
};

// The desktop colour the program starts with.
inline constexpr Pixel kDesktop{58, 110, 165};

}  // namespace screensaver_test
