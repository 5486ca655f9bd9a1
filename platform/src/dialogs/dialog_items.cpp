// The item helpers: texts, numbers and check states of a dialog's controls.
#include <string>

#include "dialogs/dialog_state.h"
#include "dialogs/dialog_units.h"

using namespace platform::dialogs;

// A result of 0 can mean a missing control as well as the control's own answer.
LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SendMessageW(item, msg, wp, lp) : 0;
}

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
  HWND item = GetDlgItem(dialog, id);
  return item ? SetWindowTextW(item, text) : FALSE;
}

UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  // Emptied first, so the caller has a terminated string even when the control does not exist.
  out[0] = 0;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  return static_cast<UINT>(GetWindowTextW(item, out, max_count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
  // The same bits give different texts: 0xFFFFFFFF is written as "-1" when signed and as
  // "4294967295" when not.
  std::u16string text = format_dialog_int(value, is_signed != FALSE);
  return SetDlgItemTextW(dialog, id, text.c_str());
}

// A return of 0 is ambiguous, so `ok` tells a field that holds 0 from a missing control or a text
// that is no number. It is set to TRUE only after the parse succeeds.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL is_signed) {
  if (ok) *ok = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (!item) return 0;
  int length = GetWindowTextLengthW(item);
  // One more than the length, for the terminating null GetWindowTextW writes. For "42" the buffer
  // has 3 characters, and the resize below cuts it to the 2 copied, so the parser never meets the
  // null.
  std::u16string text(static_cast<size_t>(length > 0 ? length : 0) + 1, u'\0');
  int got = GetWindowTextW(item, text.data(), static_cast<int>(text.size()));
  text.resize(static_cast<size_t>(got > 0 ? got : 0));
  auto value = parse_dialog_int(text, is_signed != FALSE);
  if (!value) return 0;
  if (ok) *ok = TRUE;
  return *value;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (!item) return FALSE;
  SendMessageW(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item ? static_cast<UINT>(SendMessageW(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
  // The dialog only has to be known; the conversion itself uses the same base units for all
  // dialogs.
  if (!rect || !state_of(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  *rect = to_pixels(*rect, base_units());
  return TRUE;
}

LONG GetDialogBaseUnits() {
  BaseUnits b = base_units();
  // The width is in the low word and the height in the high word.
  return MAKELONG(b.x, b.y);
}
