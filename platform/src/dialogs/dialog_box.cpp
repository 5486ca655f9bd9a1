// Modal and modeless dialogs: the modal loop and EndDialog.
#include "dialogs/dialog_state.h"

using namespace platform::dialogs;

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  HWND top_owner = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  // The owner is disabled before the dialog exists, so nothing it does
  // during WM_INITDIALOG can reach the owner by the user.
  bool disabled_owner = top_owner && IsWindowEnabled(top_owner);
  if (disabled_owner) EnableWindow(top_owner, FALSE);
  HWND dialog = create_dialog(instance, name, top_owner, proc, init, true);
  if (!dialog) {
    DWORD error = GetLastError();
    if (disabled_owner) EnableWindow(top_owner, TRUE);
    SetLastError(error);
    return -1;
  }
  std::shared_ptr<DialogState> st = state_of(dialog);
  if (st && disabled_owner) st->disabled_owner = top_owner;
  MSG msg{};
  while (st && !st->ended && IsWindow(dialog)) {
    BOOL got = GetMessageW(&msg, nullptr, 0, 0);
    if (got == 0) {
      // WM_QUIT ends the dialog and goes on to the outer loop.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;  // nothing will ever come
    if (!IsDialogMessageW(dialog, &msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  INT_PTR result = st && st->ended ? st->result : -1;
  // The owner comes back before the dialog goes, so it is activated again.
  if (disabled_owner && (!st || st->disabled_owner) && IsWindow(top_owner))
    EnableWindow(top_owner, TRUE);
  if (IsWindow(dialog)) DestroyWindow(dialog);
  return result;
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR name, HWND owner, DLGPROC proc, LPARAM init) {
  if (owner && !IsWindow(owner)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  return create_dialog(instance, name, owner, proc, init, false);
}

BOOL EndDialog(HWND dialog, INT_PTR result) {
  auto st = state_of(dialog);
  if (!st) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  st->ended = true;
  st->result = result;
  // The owner is enabled before the dialog hides, so activation returns to it.
  if (st->disabled_owner) {
    if (IsWindow(st->disabled_owner)) EnableWindow(st->disabled_owner, TRUE);
    st->disabled_owner = nullptr;
  }
  ShowWindow(dialog, SW_HIDE);
  // Wakes the modal loop should it be waiting.
  PostMessageW(dialog, WM_NULL, 0, 0);
  return TRUE;
}
