// The photographs of the screen saver's folder.
#pragma once

#include <platform/atl.h>

namespace screensaver {

// False when `folder` does not exist. Otherwise appends "folder/name" for
// every entry matching "*.jpg" (without regard to case), in the order the
// file system returns them, and returns true.
bool find_photos(LPCWSTR folder, CSimpleArray<CString>& photos);

}  // namespace screensaver
