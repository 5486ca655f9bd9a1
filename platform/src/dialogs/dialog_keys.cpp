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

char16_t fold(char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; }

// The letter after the single '&' of a control's text, or 0.
char16_t mnemonic(HWND c) {
  WCHAR text[128] = {};
  GetWindowTextW(c, text, 128);
  for (int i = 0; text[i] && text[i + 1]; ++i) {
    if (text[i] != u'&') continue;
    if (text[i + 1] == u'&') {
      ++i;
      continue;
    }
    return fold(text[i + 1]);
  }
  return 0;
}

// An access key: a button with that mnemonic is pressed; a static's moves
// the focus to the control after it.
bool access_key(HWND dialog, char16_t ch) {
  ch = fold(ch);
  for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    DWORD style = static_cast<DWORD>(GetWindowLongW(c, GWL_STYLE));
    if (!(style & WS_VISIBLE) || (style & WS_DISABLED) || mnemonic(c) != ch) continue;
    LONG code = static_cast<LONG>(SendMessageW(c, WM_GETDLGCODE, 0, 0));
    if (code & DLGC_STATIC) {
      if ((style & SS_TYPEMASK) == SS_OWNERDRAW || (style & SS_NOPREFIX)) continue;
      for (HWND n = GetWindow(c, GW_HWNDNEXT); n; n = GetWindow(n, GW_HWNDNEXT))
        if (is_tab_stop(n)) {
          focus_control(dialog, n);
          return true;
        }
      return false;
    }
    if (code & DLGC_BUTTON) {
      if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
        SendMessageW(c, BM_CLICK, 0, 0);
      } else {
        focus_control(dialog, c);
        SendMessageW(c, BM_CLICK, 0, 0);
      }
      return true;
    }
  }
  return false;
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
  // Alt+letter, or a plain letter where the focus takes no characters.
  if (msg->message == WM_SYSCHAR ||
      (msg->message == WM_CHAR && msg->wParam > u' ' &&
       !(SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)) &
         (DLGC_WANTCHARS | DLGC_WANTMESSAGE)))) {
    if (access_key(dialog, static_cast<char16_t>(msg->wParam))) return TRUE;
  }
  TranslateMessage(msg);
  DispatchMessageW(msg);
  return TRUE;
}
