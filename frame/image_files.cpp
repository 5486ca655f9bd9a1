/*
 * Wraps the common file dialogs, saving with an encoder chosen by file extension, and the shell's
 * folder browser. Opening first consults the path left by the command line and shows a dialog only
 * when there is none. Saving goes from the dialog to the encoder lookup to the image, and stops at
 * the first step that fails.
 */
#include "frame/image_files.h"

#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/shell.h>

#include "frame/command_line.h"
#include "frame/encoder_lookup.h"

namespace frame {

// The literal's own terminator follows the last written zero, and together they form the double
// zero that ends the list.
const WCHAR kImageFilter[] =
    u"Grafické soubory\0*.bmp;*.jpg;*.tiff;*.png;*.gif;*.jpeg\0"
    u"Všechny soubory\0*.*\0";
const WCHAR kCodecNotFound[] = u"Nepodařilo se nalézt kodek";
const WCHAR kSaveFailed[] = u"Při ukládání došlo k chybě";
const WCHAR kPathTooLong[] = u"Cesta k souboru je příliš dlouhá";

namespace {
// The structure size the programs pass: that of the full structure on 32-bit
// systems, which the dialogs accept on every build.
constexpr DWORD kOpenFileNameSize = 88;
constexpr const WCHAR kBrowseTitle[] = u"Vyberte požadovanou složku";
}  // namespace

OPENFILENAMEW image_file_dialog_request(HWND owner, WCHAR* path, DWORD flags) {
  OPENFILENAMEW ofn = {};
  ofn.lStructSize = kOpenFileNameSize;
  ofn.hwndOwner = owner;
  ofn.lpstrFilter = kImageFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = path;
  ofn.nMaxFile = MAX_PATH;
  ofn.Flags = flags;
  return ofn;
}

bool open_image_dialog(HWND owner, WCHAR* path) {
  // A path from the command line stands for the user's choice, once.
  if (std::optional<std::u16string> chosen = take_pending_open_path()) {
    // `copy` writes no terminator, hence the next line. The path fits, because
    // `image_path_argument` refuses anything of MAX_PATH or more characters.
    chosen->copy(path, chosen->size());
    path[chosen->size()] = 0;
    return true;
  }
  OPENFILENAMEW ofn = image_file_dialog_request(owner, path, OFN_FILEMUSTEXIST);
  return GetOpenFileNameW(&ofn) != FALSE;
}

bool ask_save_name(OPENFILENAMEW* ofn, const WCHAR* caption) {
  if (GetSaveFileNameW(ofn)) return true;
  // A plain cancel also returns FALSE, but with an extended error of 0, so it stays silent.
  if (CommDlgExtendedError() == FNERR_BUFFERTOOSMALL)
    MessageBoxW(ofn->hwndOwner, kPathTooLong, caption, MB_ICONERROR | MB_SETFOREGROUND);
  return false;
}

void save_image_as(HWND owner, WCHAR* path, Gdiplus::Image* image, const WCHAR* caption) {
  // No overwrite prompt and no default extension: the name as typed.
  OPENFILENAMEW ofn = image_file_dialog_request(owner, path, 0);
  if (!ask_save_name(&ofn, caption)) return;
  CLSID encoder;
  // Index 0 is a valid encoder, so only a negative result is a failure. A name without an
  // extension, such as "foto", gives an empty search text and takes the first encoder in the list.
  if (find_encoder_by_extension(PathFindExtensionW(path), &encoder) < 0) {
    MessageBoxW(owner, kCodecNotFound, caption, MB_ICONERROR | MB_SETFOREGROUND);
    return;
  }
  if (image->Save(path, &encoder, nullptr) != Gdiplus::Ok)
    MessageBoxW(owner, kSaveFailed, caption, MB_ICONERROR | MB_SETFOREGROUND);
}

PIDLIST_ABSOLUTE browse_for_folder(HWND owner, WCHAR* start, UINT style) {
  BROWSEINFOW bi = {};
  bi.hwndOwner = owner;
  bi.pidlRoot = nullptr;
  bi.pszDisplayName = nullptr;
  bi.lpszTitle = kBrowseTitle;
  bi.ulFlags = style;
  bi.lpfn = browse_callback;
  // The browser passes this pointer to `browse_callback` as `data`, so the buffer must last until
  // the dialog closes.
  bi.lParam = reinterpret_cast<LPARAM>(start);
  bi.iImage = 0;
  return SHBrowseForFolderW(&bi);
}

int CALLBACK browse_callback(HWND browser, UINT msg, LPARAM lparam, LPARAM data) {
  if (msg == BFFM_INITIALIZED) {
    // TRUE says that `data` is a path string and not an item list. This has to wait for
    // BFFM_INITIALIZED, when the browser can accept a selection.
    if (data) SendMessageW(browser, BFFM_SETSELECTIONW, TRUE, data);
  } else if (msg == BFFM_SELCHANGED) {
    WCHAR path[MAX_PATH];
    // Items without a file system path leave the status text as it was.
    if (SHGetPathFromIDListW(reinterpret_cast<PCIDLIST_ABSOLUTE>(lparam), path))
      SendMessageW(browser, BFFM_SETSTATUSTEXTW, 0, reinterpret_cast<LPARAM>(path));
  }
  return 0;
}

void pick_folder_for_edit(HWND dialog, int edit_id, UINT style) {
  WCHAR folder[MAX_PATH];
  GetDlgItemTextW(dialog, edit_id, folder, MAX_PATH);
  // An empty box starts from the current directory, so after a cancel the box receives that
  // directory.
  if (!folder[0]) GetCurrentDirectoryW(MAX_PATH, folder);
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  if (PIDLIST_ABSOLUTE item = browse_for_folder(dialog, folder, style)) {
    SHGetPathFromIDListW(item, folder);
    // The item belongs to the caller and is freed once its path has been copied into `folder`.
    if (allocator)
      allocator->Free(item);
    else
      CoTaskMemFree(item);
  }
  if (allocator) allocator->Release();
  SetDlgItemTextW(dialog, edit_id, folder);
}

}  // namespace frame
