// The file dialogs, the save procedure and the folder picker that the
// programs share.
#pragma once

#include <platform/commdlg.h>
#include <platform/gdiplus.h>

namespace frame {

// The (description, pattern) pairs of the file dialogs, double-zero-terminated.
extern const WCHAR kImageFilter[];

// The OPENFILENAMEW of the image dialogs: image filter preselected, `path`
// (MAX_PATH characters) as the file buffer, so the dialog proposes it.
OPENFILENAMEW image_file_dialog_request(HWND owner, WCHAR* path, DWORD flags);

// The open dialog; true when the user chose an existing file, whose full path
// is then in `path`. False on cancel or error, `path` unchanged.
bool open_image_dialog(HWND owner, WCHAR* path);

// The save dialog of `ofn`; true when the user chose a name. A chosen name
// too long for the buffer is reported by message box with `caption`, so the
// user does not take the silence for a save; a cancel is not reported.
bool ask_save_name(OPENFILENAMEW* ofn, const WCHAR* caption);

// Asks for a name (proposing `path`, which receives the choice) and saves
// `image` there with the encoder its extension selects, under the name as
// typed. Failures are reported by message box with `caption`; a cancel is not
// a failure.
void save_image_as(HWND owner, WCHAR* path, Gdiplus::Image* image, const WCHAR* caption);

// The message texts of save_image_as.
extern const WCHAR kCodecNotFound[];
extern const WCHAR kSaveFailed[];
extern const WCHAR kPathTooLong[];

// Folder browser styles of the programs.
constexpr UINT kBrowseStyleNewDialog = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;  // 0x41
constexpr UINT kBrowseStyleStatusText = BIF_RETURNONLYFSDIRS | BIF_STATUSTEXT;    // 0x05

// The folder browser, opening on the folder in `start` (MAX_PATH characters).
// The chosen item (free it with the shell allocator) or null.
PIDLIST_ABSOLUTE browse_for_folder(HWND owner, WCHAR* start, UINT style);

// The browser's callback: preselects the start folder (`data`) and shows the
// selected folder's path as the status text. Always 0.
int CALLBACK browse_callback(HWND browser, UINT msg, LPARAM lparam, LPARAM data);

// Lets the user pick a folder for a dialog's edit box `edit_id`, starting on
// its text or, when it is empty, on the current directory; the box is written
// back even after a cancel.
void pick_folder_for_edit(HWND dialog, int edit_id = 201, UINT style = kBrowseStyleNewDialog);

}  // namespace frame
