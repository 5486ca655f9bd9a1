// The dialog class's window procedure: the dialog procedure first, then the
// default handling dialogs rely on.
#include "dialogs/dialog_state.h"

namespace platform::dialogs {
// Both are defined in dialog_create.cpp, beside the state map and the pending record they work on.
void adopt_pending(HWND dialog);
void forget_dialog(HWND dialog);
}  // namespace platform::dialogs

using namespace platform::dialogs;

namespace {

constexpr UINT kCompareItem = 0x0039, kVKeyToItem = 0x002E, kCharToItem = 0x002F,
               kQueryDragIcon = 0x0037;

}  // namespace

// For these messages the dialog procedure's return value is itself the answer, such as a brush or
// a comparison result. For the others it only says whether the message was handled, and the answer
// is read from DWLP_MSGRESULT.
bool platform::dialog_returns_directly(UINT msg) {
  switch (msg) {
    case WM_INITDIALOG:
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case kCompareItem:
    case kVKeyToItem:
    case kCharToItem:
    case kQueryDragIcon:
      return true;
  }
  return false;
}

namespace {

// The id of the default push button: DM_SETDEFID's, else the first button
// with BS_DEFPUSHBUTTON; 0 when there is none.
int default_id(HWND dialog) {
  auto st = state_of(dialog);
  if (st && st->default_id) return st->default_id;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (SendMessageW(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
  return 0;
}

// The saved control counts only while it is still a child of this dialog, since it may have been
// destroyed in the meantime. Without one the focus goes to the first tab stop, and with no tab
// stop it stays where it is.
void restore_focus(HWND dialog) {
  auto st = state_of(dialog);
  HWND target = st && st->saved_focus && IsChild(dialog, st->saved_focus) ? st->saved_focus
                                                                          : nullptr;
  if (!target) target = GetNextDlgTabItem(dialog, nullptr, FALSE);
  if (target) focus_control(dialog, target);
}

LRESULT default_handling(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      return 0;
    case WM_CLOSE:
      // The close box and Alt+F4 end a dialog as Cancel does.
      PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
      return 0;
    case DM_GETDEFID: {
      int id = default_id(dialog);
      // The high word tells a found button from none: press_default reads the id only when it is
      // DC_HASDEFID and otherwise falls back to IDOK.
      return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
    }
    case DM_SETDEFID:
      if (auto st = state_of(dialog)) st->default_id = static_cast<int>(wp);
      return TRUE;
    case WM_SETFOCUS:
      restore_focus(dialog);
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(dialog_font());
    case WM_ACTIVATE:
      if (LOWORD(wp) == WA_INACTIVE) {
        HWND f = GetFocus();
        // Only a focus inside the dialog is recorded, so leaving while it is elsewhere keeps the
        // earlier control for restore_focus.
        if (auto st = state_of(dialog); st && f && IsChild(dialog, f)) st->saved_focus = f;
      } else {
        restore_focus(dialog);
      }
      return 0;
  }
  return DefWindowProcW(dialog, msg, wp, lp);
}

}  // namespace

LRESULT CALLBACK DefDlgProcW(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
  // This must come before DWLP_DLGPROC is read: adoption stores the procedure there, so
  // WM_NCCREATE itself already reaches it.
  if (msg == WM_NCCREATE) adopt_pending(dialog);
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtrW(dialog, DWLP_DLGPROC));
  if (proc) {
    // Cleared for each message, so a procedure that handles one without setting a result answers 0
    // and not what an earlier message left.
    SetWindowLongPtrW(dialog, DWLP_MSGRESULT, 0);
    INT_PTR handled = proc(dialog, msg, wp, lp);
    // Returned even when it is FALSE, because create_dialog takes that value as "leave the focus
    // alone".
    if (msg == WM_INITDIALOG) return handled;
    // The procedure has just seen its last message with the state still in place. Now the record
    // goes, whether or not it claimed to handle the message.
    if (msg == WM_NCDESTROY) {
      forget_dialog(dialog);
      return DefWindowProcW(dialog, msg, wp, lp);
    }
    if (handled) {
      if (platform::dialog_returns_directly(msg)) return handled;
      // The procedure may have destroyed the dialog, and then there is no window to read the
      // result from.
      return IsWindow(dialog) ? GetWindowLongPtrW(dialog, DWLP_MSGRESULT) : 0;
    }
    if (!IsWindow(dialog)) return 0;
  }
  if (msg == WM_NCDESTROY) forget_dialog(dialog);
  return default_handling(dialog, msg, wp, lp);
}
