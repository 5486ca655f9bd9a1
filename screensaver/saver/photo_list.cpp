#include "saver/photo_list.h"

#include <platform/files.h>
#include <platform/shell.h>

namespace screensaver {

bool find_photos(LPCWSTR folder, CSimpleArray<CString>& photos) {
  if (!PathFileExistsW(folder)) return false;
  // No 260-character limit on the pattern: a deep folder is searched too.
  CString pattern(folder);
  pattern += u"/*.jpg";
  WIN32_FIND_DATAW found;
  HANDLE search = FindFirstFileW(pattern, &found);
  if (search == INVALID_HANDLE_VALUE) return true;
  do {
    CString path(folder);
    path += u"/";
    path += found.cFileName;
    if (!photos.Add(path)) {
      FindClose(search);
      AtlThrow(E_OUTOFMEMORY);
    }
  } while (FindNextFileW(search, &found));
  FindClose(search);
  return true;
}

}  // namespace screensaver
