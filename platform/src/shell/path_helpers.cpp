// Path helpers over UTF-16 strings with '/' as the separator.
#include <sys/stat.h>

#include <platform/shell.h>
#include <platform/utf.h>

namespace {

// The start of the last component, ignoring one trailing separator.
const WCHAR* last_component(const WCHAR* path) {
  const WCHAR* start = path;
  for (const WCHAR* p = path; *p; ++p)
    if (*p == u'/' && p[1] != 0) start = p + 1;
  return start;
}

}  // namespace

LPWSTR PathFindExtensionW(LPCWSTR path) {
  if (!path) return nullptr;
  const WCHAR* dot = nullptr;
  const WCHAR* p = path;
  for (; *p; ++p) {
    if (*p == u'/')
      dot = nullptr;
    else if (*p == u'.')
      dot = p;
  }
  return const_cast<LPWSTR>(dot ? dot : p);
}

LPWSTR PathFindFileNameW(LPCWSTR path) {
  if (!path) return nullptr;
  return const_cast<LPWSTR>(last_component(path));
}

BOOL PathFileExistsW(LPCWSTR path) {
  if (!path || !*path) return FALSE;
  struct stat st;
  return stat(platform::to_utf8(path).c_str(), &st) == 0;
}

BOOL PathRemoveFileSpecW(LPWSTR path) {
  if (!path || !*path) return FALSE;
  WCHAR* last_slash = nullptr;
  for (WCHAR* p = path; *p; ++p)
    if (*p == u'/') last_slash = p;
  if (!last_slash) {
    path[0] = 0;  // a bare name: nothing of a folder is left
    return TRUE;
  }
  if (last_slash == path) {
    if (path[1] == 0) return FALSE;  // the root stays
    path[1] = 0;
    return TRUE;
  }
  *last_slash = 0;
  return TRUE;
}
