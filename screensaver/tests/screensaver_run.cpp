/*
 * Gives each program run a home inside the test's folder and stores folder settings as raw
 * registry text.
 */
#include "screensaver_run.h"

#include <filesystem>

#include <platform/utf.h>

namespace screensaver_test {

void ScreensaverProgram::SetUp() {
  ProgramFolder::SetUp();
  // A fatal assertion in the base only returns from the base, so the rest of the setup must be
  // skipped here.
  if (HasFatalFailure()) return;
  std::filesystem::create_directories(dir_ + "/home");
  set_env("HOME", dir_ + "/home");
  set_env("XDG_PICTURES_DIR", std::nullopt);
}

void ScreensaverProgram::set_folder(const std::string& folder) {
  set_value(u"slozka", REG_SZ, sz_bytes(program_test::replace_all(folder, "DIR", dir_)));
}

std::vector<BYTE> ScreensaverProgram::sz_bytes(const std::string& text) {
  std::vector<BYTE> bytes;
  for (char16_t c : platform::to_utf16(text)) {
    bytes.push_back(BYTE(c));
    bytes.push_back(BYTE(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace screensaver_test
