// Runs the real screen saver on the headless backend in a folder of its own
// (see program_folder.h): its photographs, its registry store, its home (so
// the picture folder is a known one) and the screenshots and dumps its
// script writes.
#pragma once

#include <string>
#include <vector>

#include <platform/types.h>

#include "program_folder.h"

namespace screensaver_test {

using program_test::Pixel;

class ScreensaverProgram : public program_test::ProgramFolder {
 protected:
  ScreensaverProgram() : ProgramFolder(SCREENSAVER_EXE, u"Software\\Varneta\\Demo\\Screensaver") {}
  void SetUp() override;

  // The folder value of the settings key; DIR stands for the test's folder.
  void set_folder(const std::string& folder);
  // REG_SZ bytes of a text: UTF-16LE with the terminating zero.
  static std::vector<BYTE> sz_bytes(const std::string& text);
};

// The desktop colour the program starts with.
inline constexpr Pixel kDesktop{58, 110, 165};

}  // namespace screensaver_test
