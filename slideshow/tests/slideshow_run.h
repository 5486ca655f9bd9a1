// Runs the real slideshow on the headless backend in a folder of its own
// (see program_folder.h): its images, its registry store and the screenshots
// and dumps its script writes.
#pragma once

#include "program_folder.h"

namespace slideshow_test {

using program_test::Pixel;

class SlideshowProgram : public program_test::ProgramFolder {
 protected:
  SlideshowProgram() : ProgramFolder(SLIDESHOW_EXE, u"Software\\Varneta\\Demo\\Slideshow") {}
};

// The desktop colour the program starts with.
inline constexpr Pixel kDesktop{58, 110, 165};

}  // namespace slideshow_test
