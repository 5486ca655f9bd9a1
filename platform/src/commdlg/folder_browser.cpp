// The folder browser. The callback talks to a real (message-only) window of
// the layer, so its SendMessageW calls land; the backend is asked for the
// folder with the preselection the callback made.
#include "commdlg/folder_browser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include <platform/commdlg.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "commdlg/item_ids.h"

namespace platform::commdlg {
namespace {

constexpr WCHAR kBrowseClass[] = u"PlatformFolderBrowser";

// One record for the whole process: SHBrowseForFolderW resets it at the start, and the reference
// from last_browse shows the newest run.
BrowseRecord& record() {
  static BrowseRecord r;
  return r;
}

LRESULT CALLBACK browse_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  // User data is set after CreateWindowExW returns and cleared before DestroyWindow, so messages
  // sent during either take the default path.
  auto* rec = reinterpret_cast<BrowseRecord*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (rec) {
    switch (msg) {
      case BFFM_SETSELECTIONW:
        // A nonzero wp says lp is a path string, zero an item list. A null string, or a list
        // item_path cannot read, leaves the earlier selection.
        if (wp) {
          if (lp) rec->preselected = reinterpret_cast<LPCWSTR>(lp);
        } else if (auto p = item_path(reinterpret_cast<PCIDLIST_ABSOLUTE>(lp))) {
          rec->preselected = *p;
        }
        return 0;
      case BFFM_SETSTATUSTEXTW:
        rec->status = lp ? reinterpret_cast<LPCWSTR>(lp) : u"";
        return 0;
      case BFFM_ENABLEOK:
        rec->ok_enabled = lp != 0;
        return 0;
      case BFFM_SETOKTEXT:
      case BFFM_SETEXPANDED:
        return 0;
    }
  }
  return DefWindowProcW(hwnd, msg, wp, lp);
}

bool register_browse_class() {
  static bool done = false;
  if (done) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = browse_proc;
  wc.lpszClassName = kBrowseClass;
  // A failed registration leaves done false, so the next browse tries again.
  done = RegisterClassExW(&wc) != 0;
  return done;
}

bool is_directory(const std::u16string& path) {
  std::error_code ec;
  // The error_code form returns false on failure instead of throwing.
  return std::filesystem::is_directory(to_utf8(path), ec);
}

}  // namespace

const BrowseRecord& last_browse() { return record(); }

}  // namespace platform::commdlg

using namespace platform::commdlg;

// Runs the callback, then the backend dialog, then turns the answer into an item list the caller
// frees. Null stands for a cancel, a refused answer or a failure in make_item.
PIDLIST_ABSOLUTE SHBrowseForFolderW(LPBROWSEINFOW bi) {
  if (!bi) return nullptr;
  BrowseRecord& rec = record();
  rec = BrowseRecord{};
  HWND window = nullptr;
  if (register_browse_class()) {
    window = CreateWindowExW(0, kBrowseClass, bi->lpszTitle, WS_POPUP, 0, 0, 0, 0, HWND_MESSAGE,
                             nullptr, nullptr, nullptr);
    // Must come before BFFM_INITIALIZED: while no record is attached, the callback's messages fall
    // through to DefWindowProcW and are lost.
    if (window) SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&rec));
  }
  if (window && bi->lpfn) bi->lpfn(window, BFFM_INITIALIZED, 0, bi->lParam);

  platform::FolderDialogRequest req;
  req.owner = bi->hwndOwner;
  if (bi->lpszTitle) req.title = bi->lpszTitle;
  // The callback has run to its end by now, so its selection is in the record.
  req.initial = rec.preselected;
  auto answer = platform::backend().folder_dialog(req);

  PIDLIST_ABSOLUTE result = nullptr;
  if (answer && !answer->empty()) {
    // Trailing slashes go, but the root stays: /home/me// becomes /home/me, while / is kept.
    std::u16string path = *answer;
    while (path.size() > 1 && path.back() == u'/') path.pop_back();
    if ((bi->ulFlags & BIF_RETURNONLYFSDIRS) && !is_directory(path)) {
      // The real browser offers only folders; a scripted answer naming
      // something else cannot be chosen and ends as a cancel.
      std::fprintf(stderr, "platform: folder answer '%s' is not a folder: cancelled\n",
                   platform::to_utf8(path).c_str());
    } else {
      result = make_item(path);
      if (result && window && bi->lpfn)
        bi->lpfn(window, BFFM_SELCHANGED, reinterpret_cast<LPARAM>(result), bi->lParam);
      // The display name is the last component: me for /home/me, / for the root. The caller's
      // buffer is taken to hold MAX_PATH characters.
      if (result && bi->pszDisplayName) {
        size_t slash = path.rfind(u'/');
        std::u16string name = slash == std::u16string::npos || path.size() == 1
                                  ? path
                                  : path.substr(slash + 1);
        size_t n = std::min<size_t>(name.size(), MAX_PATH - 1);
        std::memcpy(bi->pszDisplayName, name.data(), n * sizeof(WCHAR));
        bi->pszDisplayName[n] = 0;
      }
    }
  }
  if (window) {
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    DestroyWindow(window);
  }
  return result;
}
