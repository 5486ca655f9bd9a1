// The open and save dialogs: the layer validates the structure, hands the
// backend what to show and writes the answer back as Win32 does.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <platform/commdlg.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "commdlg/commdlg_error.h"
#include "commdlg/file_filter.h"

namespace platform::commdlg {
namespace {

// Kept per thread, so a dialog on one thread leaves another thread's CommDlgExtendedError alone.
thread_local DWORD last_error = 0;

// Shorter structures pass because run_file_dialog touches no member from pvReserved on; code that
// does must look at lStructSize first.
bool accepted_size(DWORD size) {
  return size == sizeof(OPENFILENAMEW) || size == 88 || size == OPENFILENAME_SIZE_VERSION_400W ||
         size == offsetof(OPENFILENAMEW, pvReserved);
}

// Stops at max as well as at the terminator, so a buffer without one is not read past its end.
std::u16string read_buffer(const WCHAR* buffer, DWORD max) {
  std::u16string s;
  for (DWORD i = 0; i < max && buffer[i]; ++i) s.push_back(buffer[i]);
  return s;
}

// The chosen name as a full path: the real dialogs always return one.
std::u16string full_path(const std::u16string& chosen) {
  std::filesystem::path p(to_utf8(chosen));
  std::error_code ec;
  // A relative answer is resolved against the current directory; if that fails it stays relative.
  // Normalising is purely textual: /home/a/../b.txt becomes /home/b.txt without a look at the
  // disk.
  if (p.is_relative()) {
    auto abs = std::filesystem::absolute(p, ec);
    if (!ec) p = abs;
  }
  return to_utf16(p.lexically_normal().string());
}

bool is_existing_file(const std::u16string& path) {
  std::error_code ec;
  auto st = std::filesystem::status(to_utf8(path), ec);
  // A failed status call counts as missing, and a directory is not a file here.
  return !ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st);
}

BOOL run_file_dialog(LPOPENFILENAMEW ofn, bool save) {
  set_error(0);
  if (!ofn) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  if (!accepted_size(ofn->lStructSize)) {
    set_error(CDERR_STRUCTSIZE);
    return FALSE;
  }
  if (!ofn->lpstrFile || ofn->nMaxFile == 0) {
    set_error(CDERR_INITIALIZATION);
    return FALSE;
  }
  FileDialogRequest req;
  req.owner = ofn->hwndOwner;
  if (ofn->lpstrTitle) req.title = ofn->lpstrTitle;
  req.filters = parse_filter(ofn->lpstrFilter);
  // The index is 1-based: with two filters, 0 or 3 falls back to 1.
  req.filter_index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= req.filters.size()
                         ? static_cast<int>(ofn->nFilterIndex)
                         : 1;
  req.initial = read_buffer(ofn->lpstrFile, ofn->nMaxFile);
  if (ofn->lpstrInitialDir) req.initial_dir = ofn->lpstrInitialDir;
  if (ofn->lpstrDefExt) req.default_ext = ofn->lpstrDefExt;
  req.flags = ofn->Flags;

  auto answer = save ? backend().save_file_dialog(req) : backend().open_file_dialog(req);
  // A cancel leaves the error at 0, which is how callers tell it from a failure.
  if (!answer || answer->empty()) return FALSE;
  std::u16string path = full_path(*answer);
  if (!save && (ofn->Flags & OFN_FILEMUSTEXIST) && !is_existing_file(path)) {
    // The real dialog stays open on a missing file; a scripted answer
    // cannot try again, so this ends as a cancel.
    std::fprintf(stderr, "platform: open-file answer '%s' does not exist (file must exist): cancelled\n",
                 to_utf8(path).c_str());
    return FALSE;
  }
  // The terminator counts: a 10-character path needs nMaxFile of 11. The caller's buffer is
  // untouched on this failure.
  if (path.size() + 1 > ofn->nMaxFile) {
    set_error(FNERR_BUFFERTOOSMALL);
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, path.data(), path.size() * sizeof(WCHAR));
  ofn->lpstrFile[path.size()] = 0;

  size_t name = path.rfind(u'/');
  name = name == std::u16string::npos ? 0 : name + 1;
  size_t dot = path.rfind(u'.');
  // For /a.b/c.txt name is 5, dot 6 and ext 7; for /a.b/c the dot at 2 belongs to the directory,
  // so ext is the length, 6.
  size_t ext = dot != std::u16string::npos && dot >= name ? dot + 1 : path.size();
  // Both fields are 16-bit; an offset of 0xFFFF or more is stored as 0.
  ofn->nFileOffset = static_cast<WORD>(name < 0xFFFF ? name : 0);
  ofn->nFileExtension = static_cast<WORD>(ext < 0xFFFF ? ext : 0);
  if (ofn->lpstrFileTitle && ofn->nMaxFileTitle > 0) {
    // The title is cut to fit: nMaxFileTitle 4 turns a.txt into a.t.
    size_t n = std::min<size_t>(path.size() - name, ofn->nMaxFileTitle - 1);
    std::memcpy(ofn->lpstrFileTitle, path.data() + name, n * sizeof(WCHAR));
    ofn->lpstrFileTitle[n] = 0;
  }
  return TRUE;
}

}  // namespace

void set_error(DWORD code) { last_error = code; }

}  // namespace platform::commdlg

BOOL GetOpenFileNameW(LPOPENFILENAMEW ofn) { return platform::commdlg::run_file_dialog(ofn, false); }
BOOL GetSaveFileNameW(LPOPENFILENAMEW ofn) { return platform::commdlg::run_file_dialog(ofn, true); }
DWORD CommDlgExtendedError() { return platform::commdlg::last_error; }
