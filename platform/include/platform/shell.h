// The shell's light-weight path and size helpers and its known folders.
// Paths use '/' as the separator.
#pragma once

#include <string>

#include "types.h"

// Known folders (SHGetFolderPathW).
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PERSONAL 0x0005
#define CSIDL_MYDOCUMENTS CSIDL_PERSONAL
#define CSIDL_MYMUSIC 0x000d
#define CSIDL_MYVIDEO 0x000e
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_APPDATA 0x001a
#define CSIDL_LOCAL_APPDATA 0x001c
#define CSIDL_MYPICTURES 0x0027
#define CSIDL_PROFILE 0x0028
#define CSIDL_FLAG_CREATE 0x8000
#define SHGFP_TYPE_CURRENT 0
#define SHGFP_TYPE_DEFAULT 1

// The last "." of the last path component, or the terminating zero when
// there is none; null for a null path.
LPWSTR PathFindExtensionW(LPCWSTR path);
// The last path component (a trailing '/' stays with it).
LPWSTR PathFindFileNameW(LPCWSTR path);
// True when a file or folder of that name exists.
BOOL PathFileExistsW(LPCWSTR path);
// Cuts the last component and its separator ("/a/b" gives "/a", "/b" gives
// "/"); false when nothing was removed.
BOOL PathRemoveFileSpecW(LPWSTR path);

// The size as a short text in bytes, kB, MB, GB, ... with three significant
// digits (truncated); null when the buffer is null or empty.
LPWSTR StrFormatByteSizeW(LONGLONG size, LPWSTR buffer, UINT buffer_chars);

// The path of a known folder into a buffer of MAX_PATH characters (the XDG
// user folders; CSIDL_FLAG_CREATE creates it). E_INVALIDARG for a folder
// this system does not know.
HRESULT SHGetFolderPathW(HWND owner, int csidl, HANDLE token, DWORD flags, LPWSTR path);

// Notification-area icons.
#define NIM_ADD 0x00000000u
#define NIM_MODIFY 0x00000001u
#define NIM_DELETE 0x00000002u
#define NIF_MESSAGE 0x00000001u
#define NIF_ICON 0x00000002u
#define NIF_TIP 0x00000004u

// The form with balloon fields and without the item GUID.
struct NOTIFYICONDATAW {
  DWORD cbSize;
  HWND hWnd;
  UINT uID;
  UINT uFlags;
  UINT uCallbackMessage;
  HICON hIcon;
  WCHAR szTip[128];
  DWORD dwState;
  DWORD dwStateMask;
  WCHAR szInfo[256];
  union {
    UINT uTimeout;
    UINT uVersion;
  };
  WCHAR szInfoTitle[64];
  DWORD dwInfoFlags;
};
typedef NOTIFYICONDATAW* PNOTIFYICONDATAW;

// Adds, changes (only the members uFlags names) or removes the icon of
// (hWnd, uID); the window then gets uCallbackMessage with wParam = uID and
// lParam = the mouse message. FALSE when the icon exists already (add) or
// does not exist (modify, delete).
BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data);

namespace platform {
// The text StrFormatByteSizeW writes.
std::u16string format_byte_size(LONGLONG size);
// The value of `key` (such as "XDG_PICTURES_DIR") in the text of a
// user-dirs.dirs file, with "$HOME" expanded; empty when it is not there.
std::string xdg_user_dir(const std::string& file_text, const std::string& key, const std::string& home);
}  // namespace platform
