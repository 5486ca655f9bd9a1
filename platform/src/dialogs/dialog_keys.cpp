// The dialog keys: Tab walks the tab order, Enter presses the default push
// button, Esc is Cancel; controls that want a key say so in WM_GETDLGCODE.
#include <vector>

#include "dialogs/dialog_state.h"

using namespace platform::dialogs;

namespace {

// The control's own styles count, so a dialog not shown yet has tab stops.
bool is_tab_stop(HWND c) {
  DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
  return (style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

// The dialog's child that contains `hwnd` (or is it).
HWND control_of(HWND dialog, HWND hwnd) {
  while (hwnd && GetParent(hwnd) != dialog) hwnd = GetParent(hwnd);
  return hwnd;
}

void press_default(HWND dialog, HWND focus, LONG code) {
  int id = 0;
  // A focused push button is the one Enter presses.
  if (focus && (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON))) {
    id = GetDlgCtrlID(focus);
  } else {
    LRESULT def = SendMessageW(dialog, DM_GETDEFID, 0, 0);
    id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
  }
  HWND button = GetDlgItem(dialog, id);
  if (button && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!IsWindow(dialog)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  std::vector<HWND> order;
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) order.push_back(c);
  if (order.empty()) return nullptr;
  size_t n = order.size(), start = previous ? 0 : n - 1;
  for (size_t i = 0; i < n; ++i)
    if (order[i] == control) start = i;
  for (size_t step = 1; step <= n; ++step) {
    size_t i = previous ? (start + n - step) % n : (start + step) % n;
    if (is_tab_stop(order[i])) return order[i];
  }
  return nullptr;
}

BOOL IsDialogMessageW(HWND dialog, LPMSG msg) {
  if (!msg || !dialog || !IsWindow(dialog)) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    LONG code = static_cast<LONG>(
        SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    HWND focus = control_of(dialog, msg->hwnd);
    if (focus == dialog) focus = nullptr;
    if (!(code & DLGC_WANTMESSAGE)) {
      switch (msg->wParam) {
        case VK_TAB:
          if (code & DLGC_WANTTAB) break;
          {
            bool back = GetKeyState(VK_SHIFT) < 0;
            if (HWND next = GetNextDlgTabItem(dialog, focus, back)) focus_control(dialog, next);
          }
          return TRUE;
        case VK_RETURN:
          press_default(dialog, focus, code);
          return TRUE;
        case VK_ESCAPE:
          SendMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                       reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
          return TRUE;
      }
    }
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}
