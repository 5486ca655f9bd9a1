#include "show/slide_list.h"

#include <platform/shell.h>
#include <platform/strings.h>

namespace slideshow {

namespace {
// .tif, .jpe and .jfif are decodable but deliberately not taken.
constexpr LPCWSTR kAccepted[] = {u".jpg", u".jpeg", u".bmp", u".png", u".gif", u".tiff"};
}  // namespace

bool is_accepted_image(LPCWSTR path) {
  LPCWSTR extension = PathFindExtensionW(path);
  for (LPCWSTR accepted : kAccepted)
    if (_wcsicmp(extension, accepted) == 0) return true;
  return false;
}

void append_slides(int count, WCHAR* const* words, CSimpleArray<CString>& slides) {
  for (int i = 1; i < count; ++i)
    if (is_accepted_image(words[i]) && !slides.Add(CString(words[i]))) AtlThrow(E_OUTOFMEMORY);
}

}  // namespace slideshow
