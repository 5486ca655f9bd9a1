// Notification-area icons, shown by the backend.
#include <map>
#include <utility>

#include <platform/shell.h>

#include "backend/backend.h"

namespace {

// What each icon shows now, so that a change can name only some members.
std::map<std::pair<HWND, UINT>, platform::TrayIcon>& icons() {
  // Built on first use, so it does not depend on the order in which static objects are set up.
  static std::map<std::pair<HWND, UINT>, platform::TrayIcon> m;
  return m;
}

// Members whose flag is not set keep the value they had in *t.
void apply(const NOTIFYICONDATAW& d, platform::TrayIcon* t) {
  if (d.uFlags & NIF_MESSAGE) t->callback_message = d.uCallbackMessage;
  if (d.uFlags & NIF_ICON) t->icon = d.hIcon;
  // Reading stops after 127 units even if the tip has no closing zero.
  if (d.uFlags & NIF_TIP) {
    size_t n = 0;
    while (n < 127 && d.szTip[n]) ++n;
    t->tip.assign(d.szTip, n);
  }
}

}  // namespace

BOOL Shell_NotifyIconW(DWORD message, PNOTIFYICONDATAW data) {
  if (!data) return FALSE;
  auto key = std::make_pair(data->hWnd, data->uID);
  auto it = icons().find(key);
  platform::Backend& b = platform::backend();
  switch (message) {
    case NIM_ADD: {
      if (it != icons().end()) return FALSE;
      platform::TrayIcon t;
      t.hwnd = data->hWnd;
      t.id = data->uID;
      apply(*data, &t);
      // The icon is recorded only once the backend has accepted it, so a refused add can be tried
      // again.
      if (!b.tray_add(t)) return FALSE;
      icons()[key] = t;
      return TRUE;
    }
    case NIM_MODIFY: {
      if (it == icons().end()) return FALSE;
      // The change is made on a copy, so a refusal by the backend leaves the stored state as it
      // was.
      platform::TrayIcon t = it->second;
      apply(*data, &t);
      if (!b.tray_modify(t)) return FALSE;
      it->second = t;
      return TRUE;
    }
    case NIM_DELETE: {
      if (it == icons().end()) return FALSE;
      // The entry goes before the backend is asked, so the icon is forgotten even when FALSE comes
      // back. key is a separate copy and outlives the erase.
      icons().erase(it);
      return b.tray_delete(key.first, key.second) ? TRUE : FALSE;
    }
    default: return FALSE;
  }
}
