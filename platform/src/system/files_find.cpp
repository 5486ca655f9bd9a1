// FindFirstFileW and friends over opendir/readdir.
#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <wctype.h>

#include <cerrno>
#include <cstring>

#include <platform/utf.h>

#include "system/files_internal.h"
#include "system/kernel_objects.h"

namespace platform {
namespace {

// Unicode's simple lower case, whatever the process's own locale is.
char32_t lower(char32_t c) {
  // Created once, on first use, and kept for the life of the process. If the system has no C.UTF-8
  // locale, only A to Z are folded.
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", locale_t(nullptr));
  if (unicode) return static_cast<char32_t>(towlower_l(static_cast<wint_t>(c), unicode));
  return c >= U'A' && c <= U'Z' ? c + 32 : c;
}

// Works on code points so that '?' matches one whole character even where UTF-16 needs two units:
// D83D DE00 becomes 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. An unpaired surrogate is kept as it
// is.
std::u32string folded(std::u16string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c >= 0xD800 && c < 0xDC00 && i + 1 < s.size() && s[i + 1] >= 0xDC00 && s[i + 1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (s[++i] - 0xDC00);
    out += lower(c);
  }
  return out;
}

// One running search. It owns the directory stream, whose read position is the only record of
// progress, so each call of next() carries on after the last entry returned.
class Search : public KernelObject {
 public:
  Search(DIR* dir, std::u16string pattern) : dir_(dir), pattern_(std::move(pattern)) {}
  ~Search() override { closedir(dir_); }

  // The next matching entry; false at the end.
  bool next(WIN32_FIND_DATAW* data) {
    while (dirent* e = readdir(dir_)) {
      std::u16string name = to_utf16(e->d_name);
      // cFileName has room for MAX_PATH units with the terminator, so a longer name is skipped
      // rather than overflowing the copy below.
      if (name.size() >= MAX_PATH || !wildcard_match(pattern_, name)) continue;
      FileFacts f;
      // Reports the file a symlink leads to. A dangling link fails that lookup and is then
      // described as the link itself.
      if (!file_facts_at(dirfd(dir_), e->d_name, 0, &f) &&
          !file_facts_at(dirfd(dir_), e->d_name, AT_SYMLINK_NOFOLLOW, &f))
        continue;  // vanished meanwhile
      *data = WIN32_FIND_DATAW{};
      data->dwFileAttributes = f.attributes;
      data->ftCreationTime = f.creation;
      data->ftLastAccessTime = f.access;
      data->ftLastWriteTime = f.write;
      data->nFileSizeHigh = static_cast<DWORD>(f.size >> 32);
      data->nFileSizeLow = static_cast<DWORD>(f.size);
      std::memcpy(data->cFileName, name.c_str(), (name.size() + 1) * sizeof(WCHAR));
      return true;
    }
    return false;
  }

 private:
  DIR* dir_;
  std::u16string pattern_;
};

}  // namespace

bool wildcard_match(std::u16string_view pattern, std::u16string_view name) {
  // Without this case the pattern would demand a dot and miss a name such as "README".
  if (pattern == u"*.*") return true;
  std::u32string p = folded(pattern), n = folded(name);
  // Greedy matching that backtracks to the last '*'.
  size_t pi = 0, ni = 0, star = std::u32string::npos, mark = 0;
  // With "*ab" against "aab", the star first takes nothing, 'a' matches and 'b' fails on the
  // second 'a'. The star then takes one character (mark becomes 1) and "ab" matches the rest.
  while (ni < n.size()) {
    if (pi < p.size() && (p[pi] == U'?' || p[pi] == n[ni])) {
      ++pi;
      ++ni;
    } else if (pi < p.size() && p[pi] == U'*') {
      star = pi++;
      mark = ni;
    } else if (star != std::u32string::npos) {
      pi = star + 1;
      ni = ++mark;
    } else {
      return false;
    }
  }
  while (pi < p.size() && p[pi] == U'*') ++pi;
  // Leftover pattern means no match: "a?" fails on "a", while "a*" succeeds because trailing stars
  // were skipped.
  return pi == p.size();
}

}  // namespace platform

using namespace platform;

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
  if (!pattern || !data) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return INVALID_HANDLE_VALUE;
  }
  std::u16string full(pattern);
  size_t slash = full.rfind(u'/');
  std::u16string folder = slash == std::u16string::npos ? u"." : slash == 0 ? u"/" : full.substr(0, slash);
  std::u16string name = slash == std::u16string::npos ? full : full.substr(slash + 1);
  if (name.empty()) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  DIR* dir = opendir(to_utf8(folder).c_str());
  if (!dir) {
    // A missing folder gets its own code, so callers can tell it from a folder where nothing
    // matches.
    SetLastError(errno == ENOENT ? ERROR_PATH_NOT_FOUND : win32_error_from_errno(errno));
    return INVALID_HANDLE_VALUE;
  }
  // The search owns `dir` from here on, so the early return below closes the stream through the
  // destructor.
  auto search = std::make_unique<Search>(dir, std::move(name));
  // This uses up the first match; FindNextFileW goes on with the second.
  if (!search->next(data)) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return INVALID_HANDLE_VALUE;
  }
  return add_kernel_object(std::move(search));
}

BOOL FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW data) {
  auto* search = kernel_object_as<Search>(find);
  if (!search || !data) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (!search->next(data)) {
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
  }
  return TRUE;
}

BOOL FindClose(HANDLE find) {
  // The lookup as a Search comes first, so a handle that yields none is refused and not closed.
  if (!kernel_object_as<Search>(find)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  close_kernel_object(find);
  return TRUE;
}
