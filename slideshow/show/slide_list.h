// Which command-line words become slides.
#pragma once

#include <platform/atl.h>

namespace slideshow {

// True when the path's extension (PathFindExtensionW: from the last dot of
// the last component, dot included) is one of the image types the show takes,
// compared without regard to ASCII case.
bool is_accepted_image(LPCWSTR path);

// Appends the words after the program word (words[1] .. words[count - 1]) that
// name accepted images, in order, duplicates kept.
void append_slides(int count, WCHAR* const* words, CSimpleArray<CString>& slides);

}  // namespace slideshow
