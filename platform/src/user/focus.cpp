// Activation, focus, enabling and mouse capture.
#include "user/user_state.h"

namespace platform::user {

// Deactivates the old window, moves the state, then tells the new one. Null leaves nothing active.
// Sent messages run program code that can destroy either window, hence the repeated lookups.
void activate(HWND h) {
  auto& st = state();
  HWND old = st.active;
  if (old == h) return;
  if (h && !get(h)) return;
  if (get(old)) {
    SendMessageW(old, WM_NCACTIVATE, FALSE, 0);
    SendMessageW(old, WM_ACTIVATE, WA_INACTIVE, reinterpret_cast<LPARAM>(h));
  }
  if (!h) {
    st.active = nullptr;
    if (st.focus) {
      HWND f = st.focus;
      // Cleared before the message, so a handler that asks for the focus no longer sees itself as
      // holding it.
      st.focus = nullptr;
      if (get(f)) SendMessageW(f, WM_KILLFOCUS, 0, 0);
    }
    return;
  }
  // Looked up after the deactivation messages, so an old window destroyed by them counts as no
  // active window, and WM_ACTIVATEAPP is sent.
  bool app_was_inactive = !get(old);
  // Must precede WM_ACTIVATE: its default handling calls SetFocus, which would otherwise call back
  // into this function.
  st.active = h;
  // A focus inside another top-level goes.
  if (st.focus && top_level_of(st.focus) != h) {
    HWND f = st.focus;
    st.focus = nullptr;
    if (get(f)) SendMessageW(f, WM_KILLFOCUS, 0, 0);
  }
  Window* w = get(h);
  if (w && w->has_surface) backend().surface_activate(h);
  if (app_was_inactive) SendMessageW(h, WM_ACTIVATEAPP, TRUE, 0);
  if (!get(h)) return;
  SendMessageW(h, WM_NCACTIVATE, TRUE, 0);
  if (!get(h)) return;
  SendMessageW(h, WM_ACTIVATE, WA_ACTIVE, reinterpret_cast<LPARAM>(old));
}

// The window leaves (destroyed, hidden or minimised): the next window to
// activate is its owner when shown, else the most recent visible top-level.
void on_destroyed(HWND h) {
  auto& st = state();
  Window* w = get(h);
  // A window merely hidden or minimised still exists, so it keeps its place as main window, and
  // its focus is dealt with further down.
  bool gone = !w || w->destroying;
  if (st.capture == h) st.capture = nullptr;
  if (gone && st.focus == h) st.focus = nullptr;
  if (gone && st.main_window == h) st.main_window = nullptr;
  if (st.active != h) return;
  HWND next = nullptr;
  if (w && w->owner && IsWindowVisible(w->owner) && !IsIconic(w->owner)) next = w->owner;
  if (!next) {
    for (auto it = st.top_levels.rbegin(); it != st.top_levels.rend(); ++it) {
      Window* t = get(*it);
      // Disabled windows are passed over, such as the owner of a modal dialog.
      if (*it != h && t && !t->destroying && (t->style & WS_VISIBLE) && !(t->style & WS_MINIMIZE) &&
          !(t->style & WS_DISABLED)) {
        next = *it;
        break;
      }
    }
  }
  if (next) {
    activate(next);
  } else {
    // Nothing is active any more: the window hears it lost activation, then
    // its focus.
    st.active = nullptr;
    // A window being destroyed gets none of these messages; its state is just cleared.
    bool tell = w && !w->destroying;
    if (tell) {
      SendMessageW(h, WM_NCACTIVATE, FALSE, 0);
      SendMessageW(h, WM_ACTIVATE, WA_INACTIVE, 0);
      SendMessageW(h, WM_ACTIVATEAPP, FALSE, 0);
    }
    if (st.focus && top_level_of(st.focus) == h) {
      HWND f = st.focus;
      st.focus = nullptr;
      if (tell && get(f)) SendMessageW(f, WM_KILLFOCUS, 0, 0);
    }
  }
}

}  // namespace platform::user

using namespace platform::user;

HWND GetActiveWindow() { return state().active; }
HWND GetForegroundWindow() { return state().active; }

HWND SetActiveWindow(HWND h) {
  HWND old = state().active;
  if (h && !get(h)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  activate(h ? top_level_of(h) : nullptr);
  return old;
}

BOOL SetForegroundWindow(HWND h) {
  if (!get_or_fail(h)) return FALSE;
  activate(top_level_of(h));
  return TRUE;
}

HWND GetFocus() { return state().focus; }

// Returns the former focus, or null when the window is invalid or it or a parent is disabled.
HWND SetFocus(HWND h) {
  auto& st = state();
  HWND old = st.focus;
  if (h) {
    Window* w = get_or_fail(h);
    if (!w) return nullptr;
    for (Window* p = w; p; p = get(p->parent))
      if (p->style & WS_DISABLED) return nullptr;
    HWND top = top_level_of(h);
    if (st.active != top) {
      activate(top);
      // Activation can move the focus itself. For an edit in an inactive window, default handling
      // first focuses the top-level, so that is now the window to receive WM_KILLFOCUS. If the
      // handler already chose `h`, nothing is left to do.
      old = st.focus;
      if (old == h) return old;
    }
  }
  if (old == h) return old;
  st.focus = h;
  if (get(old)) SendMessageW(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(h), 0);
  // The WM_KILLFOCUS handler may have destroyed `h` or moved the focus elsewhere; WM_SETFOCUS
  // would then be false.
  if (h && get(h) && st.focus == h) SendMessageW(h, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
  return old;
}

// Returns whether the window was disabled before, not whether the call succeeded. Asking for the
// present state sends no message.
BOOL EnableWindow(HWND h, BOOL enable) {
  Window* w = get_or_fail(h);
  if (!w) return FALSE;
  BOOL was_disabled = (w->style & WS_DISABLED) ? TRUE : FALSE;
  if (enable && was_disabled) {
    w->style &= ~WS_DISABLED;
    if (w->has_surface) platform::backend().surface_enable(h, true);
    SendMessageW(h, WM_ENABLE, TRUE, 0);
  } else if (!enable && !was_disabled) {
    w->style |= WS_DISABLED;
    if (w->has_surface) platform::backend().surface_enable(h, false);
    HWND f = state().focus;
    // A disabled window must not keep the keyboard, and neither may its descendants, so the focus
    // goes before WM_ENABLE is sent.
    if (f && (f == h || IsChild(h, f))) SetFocus(nullptr);
    SendMessageW(h, WM_ENABLE, FALSE, 0);
  }
  return was_disabled;
}

HWND GetCapture() { return state().capture; }

HWND SetCapture(HWND h) {
  HWND old = state().capture;
  state().capture = get(h) ? h : nullptr;
  return old;
}

BOOL ReleaseCapture() {
  HWND old = state().capture;
  // Released before the message, so a handler that takes the capture again keeps it.
  state().capture = nullptr;
  if (get(old)) SendMessageW(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}
