// What the backend reports, turned into the messages Win32 would post; the
// cursor and the key state.
#include <algorithm>

#include "user/user_state.h"

namespace platform::user {

namespace {

// These keys get bit 24 set in the lParam that key() builds. The test needs the sided code:
// VK_RCONTROL is extended but VK_CONTROL is not, so it must run before the code is made generic.
bool extended_key(UINT vk) {
  switch (vk) {
    case VK_LEFT: case VK_RIGHT: case VK_UP: case VK_DOWN: case VK_PRIOR: case VK_NEXT:
    case VK_HOME: case VK_END: case VK_INSERT: case VK_DELETE: case VK_RCONTROL: case VK_RMENU:
    case VK_DIVIDE: case VK_LWIN: case VK_RWIN: case VK_APPS:
      return true;
  }
  return false;
}

// The generic key that a left or right one also counts as.
UINT generic_key(UINT vk) {
  switch (vk) {
    case VK_LSHIFT: case VK_RSHIFT: return VK_SHIFT;
    case VK_LCONTROL: case VK_RCONTROL: return VK_CONTROL;
    case VK_LMENU: case VK_RMENU: return VK_MENU;
  }
  return vk;
}

// Records the state at the moment of input, ahead of message delivery. A sided key is written
// twice: VK_LSHIFT down sets its own entry and that of VK_SHIFT, which mouse_key_flags and key()
// read.
void set_async(UINT vk, bool down) {
  BYTE* k = state().async_keys;
  k[vk & 0xFF] = down ? 0x80 : 0;
  UINT g = generic_key(vk);
  if (g != vk) k[g] = down ? 0x80 : 0;
}

// Mouse input goes to the capture window, else to the deepest enabled window
// under the point.
HWND mouse_target(HWND top, POINT client, POINT* local) {
  auto& st = state();
  Window* t = get(top);
  if (!t) return nullptr;
  // The point arrives relative to the client area of top, so the window's position and its client
  // offset are added. With rect.left 100, client.left 8 and client.x 5, the screen x is 113.
  POINT screen{client.x + t->rect.left + t->client.left, client.y + t->rect.top + t->client.top};
  st.cursor = screen;
  // With a capture neither the hit test nor the disabled check below runs. The local point may
  // then lie outside the capture window and be negative.
  if (Window* c = get(st.capture)) {
    POINT o = client_origin_screen(*c);
    *local = {screen.x - o.x, screen.y - o.y};
    return st.capture;
  }
  HWND h = child_at(top, client, local);
  // A disabled control's input goes to its nearest enabled ancestor.
  while (Window* w = get(h)) {
    if (!(w->style & WS_DISABLED)) return h;
    // Every window up to the top level is disabled, so the input is dropped.
    if (!w->parent) return nullptr;
    h = w->parent;
    // The local point was relative to the disabled child and has to be worked out again for the
    // parent.
    POINT o = client_origin_screen(*get(h));
    *local = {screen.x - o.x, screen.y - o.y};
  }
  return nullptr;
}

}  // namespace

// Reads the immediate state, not the message-driven one. A button message therefore shows its own
// button as held on the press and as released on the release, because mouse_button updates the
// state first.
WPARAM mouse_key_flags() {
  const BYTE* k = state().async_keys;
  WPARAM f = 0;
  if (k[VK_LBUTTON] & 0x80) f |= MK_LBUTTON;
  if (k[VK_RBUTTON] & 0x80) f |= MK_RBUTTON;
  if (k[VK_MBUTTON] & 0x80) f |= MK_MBUTTON;
  if (k[VK_SHIFT] & 0x80) f |= MK_SHIFT;
  if (k[VK_CONTROL] & 0x80) f |= MK_CONTROL;
  return f;
}

// Moves the key state that GetKeyState reports forward by one message. It is kept apart from
// async_keys, which change as soon as input arrives, so a program sees the keys as they were for
// the message at hand.
void note_key_message(const MSG& m) {
  BYTE* k = state().keys;
  auto set = [&](UINT vk, bool down) {
    vk &= 0xFF;
    // Bit 0 is the toggle and bit 7 means held. From 0x00 a press gives 0x81, a repeat leaves 0x81
    // because the key is already held, and the release gives 0x01. The next press and release give
    // 0x80 and 0x00.
    if (down && !(k[vk] & 0x80)) k[vk] ^= 0x01;  // toggled on each press
    k[vk] = static_cast<BYTE>((k[vk] & 0x01) | (down ? 0x80 : 0));
    UINT g = generic_key(vk);
    if (g != vk) k[g] = static_cast<BYTE>((k[g] & 0x01) | (down ? 0x80 : 0));
  };
  switch (m.message) {
    case WM_KEYDOWN: case WM_SYSKEYDOWN: set(static_cast<UINT>(m.wParam), true); break;
    case WM_KEYUP: case WM_SYSKEYUP: set(static_cast<UINT>(m.wParam), false); break;
    case WM_LBUTTONDOWN: case WM_LBUTTONDBLCLK: set(VK_LBUTTON, true); break;
    case WM_LBUTTONUP: set(VK_LBUTTON, false); break;
    case WM_RBUTTONDOWN: case WM_RBUTTONDBLCLK: set(VK_RBUTTON, true); break;
    case WM_RBUTTONUP: set(VK_RBUTTON, false); break;
    case WM_MBUTTONDOWN: case WM_MBUTTONDBLCLK: set(VK_MBUTTON, true); break;
    case WM_MBUTTONUP: set(VK_MBUTTON, false); break;
  }
}

}  // namespace platform::user

namespace platform::input {

using namespace platform::user;

// Updates the immediate state even when no window can take the key, then posts to the focus
// window, or to the active one if there is no focus.
void key(UINT vk, bool down) {
  auto& st = state();
  // Must be read before set_async overwrites it, since it tells a repeat from a first press.
  bool was_down = (st.async_keys[vk & 0xFF] & 0x80) != 0;
  set_async(vk, down);
  HWND target = st.focus ? st.focus : st.active;
  if (!get(target)) return;
  // Read after the update, so pressing Alt counts as Alt held, while releasing it does not. That
  // is why the test for system keys names VK_MENU separately: the release still becomes
  // WM_SYSKEYUP.
  bool alt = (st.async_keys[VK_MENU] & 0x80) != 0;
  bool ctrl = (st.async_keys[VK_CONTROL] & 0x80) != 0;
  // Alt combinations, F10 and Alt itself are system keys (not with Ctrl).
  bool sys = (alt && !ctrl) || vk == VK_F10 || (generic_key(vk) == VK_MENU && !ctrl);
  UINT msg = down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
  // The low word is the repeat count, always 1 here. For the left arrow without Alt, the first
  // press gives 0x01000001, a repeat 0x41000001 and the release 0xC1000001.
  LPARAM lp = 1;
  if (extended_key(vk)) lp |= 1 << 24;
  if (alt) lp |= 1 << 29;
  if (!down || was_down) lp |= 1 << 30;
  if (!down) lp |= static_cast<LPARAM>(1u << 31);
  // The message carries the generic code, so the right Ctrl key arrives as VK_CONTROL and only the
  // extended bit tells the sides apart. The cast through DWORD keeps the upper half of a 64-bit
  // lParam zero.
  post(target, msg, generic_key(vk), static_cast<LPARAM>(static_cast<DWORD>(lp)));
}

// Takes one UTF-16 unit at a time, so a character outside the basic plane needs two calls, one for
// each surrogate.
void character(char16_t ch) {
  auto& st = state();
  HWND target = st.focus ? st.focus : st.active;
  if (get(target)) post(target, WM_CHAR, ch, 1);
}

void mouse_move(HWND top, POINT client) {
  POINT local;
  HWND t = mouse_target(top, client, &local);
  // MAKELPARAM keeps the low 16 bits of each coordinate. A captured drag to x = -5 is sent as
  // 0xFFFB, which the receiver must read back as a signed word.
  if (t) post(t, WM_MOUSEMOVE, mouse_key_flags(), MAKELPARAM(local.x, local.y));
}

void mouse_button(HWND top, POINT client, Button b, bool down, bool double_click) {
  UINT vk = b == Button::left ? VK_LBUTTON : b == Button::right ? VK_RBUTTON : VK_MBUTTON;
  set_async(vk, down);
  // Activation comes before the hit test, so the click is routed by the windows as they stand
  // afterwards; mouse_target looks top up again.
  if (down && state().active != top) {
    Window* t = get(top);
    if (t && !(t->style & WS_DISABLED) && !(t->ex_style & WS_EX_NOACTIVATE)) activate(top);
  }
  POINT local;
  HWND t = mouse_target(top, client, &local);
  if (!t) return;
  UINT base = b == Button::left ? WM_LBUTTONDOWN : b == Button::right ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  // For each button the down, up and double-click messages have consecutive numbers: 0x201, 0x202
  // and 0x203 for the left one.
  UINT msg = down ? base : base + 1;
  // Only a class with CS_DBLCLKS gets the double-click message; any other window sees a second
  // plain press.
  if (down && double_click && (get(t)->cls->wc.style & CS_DBLCLKS)) msg = base + 2;
  post(t, msg, mouse_key_flags(), MAKELPARAM(local.x, local.y));
}

// The wheel goes to the focus window if that lies within top, else to top itself, whatever is
// under the pointer. Unlike the other mouse messages, it carries screen coordinates.
void wheel(HWND top, POINT client, int delta) {
  auto& st = state();
  Window* t = get(top);
  if (!t) return;
  POINT screen{client.x + t->rect.left + t->client.left, client.y + t->rect.top + t->client.top};
  st.cursor = screen;
  HWND target = st.focus && top_level_of(st.focus) == top ? st.focus : top;
  // The delta fills the high word as a signed 16-bit value, so -120 is sent as 0xFF88.
  post(target, WM_MOUSEWHEEL, MAKEWPARAM(mouse_key_flags(), static_cast<WORD>(delta)),
       MAKELPARAM(screen.x, screen.y));
}

// Posts a request instead of destroying the window, so the program can still decline.
void close(HWND top) {
  if (get(top)) post(top, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// The zero high word marks the command as coming from a menu. Only the low 16 bits of the id are
// sent.
void menu_command(HWND top, UINT id) {
  if (get(top)) post(top, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

void moved(HWND top, POINT origin) {
  Window* w = get(top);
  if (!w) return;
  set_window_pos(top, nullptr, origin.x, origin.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE, true);
}

// The display reports a client size, while the window stores its outer size, so the frame and any
// menu bar are added first.
void resized(HWND top, SIZE client) {
  Window* w = get(top);
  if (!w) return;
  RECT f = nonclient_frame(w->style, w->ex_style, w->menu != nullptr, false);
  int cx = client.cx + f.left + f.right, cy = client.cy + f.top + f.bottom;
  // The window's tracking limits hold for the user's sizing too; a size
  // outside them goes back to the display.
  MINMAXINFO mmi = default_min_max(*w);
  SendMessageW(top, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
  // The handler of WM_GETMINMAXINFO may have destroyed the window, so the old pointer can't be
  // relied on.
  if (!(w = get(top))) return;
  // std::clamp needs its low bound not to exceed the high one. If a program sets a minimum of 300
  // and a maximum of 200, the low bound becomes 200 and the maximum wins.
  int ok_cx = std::clamp<int>(cx, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x), mmi.ptMaxTrackSize.x);
  int ok_cy = std::clamp<int>(cy, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y), mmi.ptMaxTrackSize.y);
  set_window_pos(top, nullptr, 0, 0, ok_cx, ok_cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE,
                 ok_cx == cx && ok_cy == cy);
}

// A loss of activation counts only while top is still the active window. If another window has
// already taken over, a late report for top must not clear it.
void activated(HWND top, bool active) {
  if (active)
    activate(top);
  else if (state().active == top)
    activate(nullptr);
}

void minimized(HWND top, bool minimized) {
  if (!get(top)) return;
  // Acts only when the report differs from the current state, so a change the program itself made
  // is not applied twice.
  if (minimized != (IsIconic(top) != FALSE)) ShowWindow(top, minimized ? SW_MINIMIZE : SW_RESTORE);
}

void exposed(HWND top) { mark_dirty(top); }

void tray_event(const TrayIcon& icon, UINT mouse_message) {
  if (get(icon.hwnd)) post(icon.hwnd, icon.callback_message, icon.id, mouse_message);
}

// Sent, not posted, so the control has handled the notice before this returns.
void peer_notify(HWND control, UINT code, LPARAM value) {
  if (get(control)) SendMessageW(control, PLATFORM_WM_PEER_NOTIFY, code, value);
}

}  // namespace platform::input

using namespace platform::user;

BOOL GetCursorPos(LPPOINT p) {
  if (!p) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // The backend knows the pointer also outside our windows.
  POINT b;
  // If the backend can't tell, the last position recorded from mouse input or SetCursorPos is
  // returned.
  if (platform::backend().cursor_pos(&b)) state().cursor = b;
  *p = state().cursor;
  return TRUE;
}

BOOL SetCursorPos(int x, int y) {
  state().cursor = {x, y};
  platform::backend().set_cursor_pos({x, y});
  return TRUE;
}

// Calls nest: the cursor shows while the count is at least 0. From 0, two hides give -2, and it
// takes two shows to bring it back. The backend is told only when the count crosses between -1 and
// 0.
int ShowCursor(BOOL show) {
  int& n = state().cursor_count;
  bool was = n >= 0;
  n += show ? 1 : -1;
  if ((n >= 0) != was) platform::backend().set_cursor_visible(n >= 0);
  return n;
}

HCURSOR SetCursor(HCURSOR cursor) {
  static HCURSOR current = nullptr;
  HCURSOR old = current;
  current = cursor;
  return old;
}

// Reports the state as of the latest input, even if its message is still queued. GetKeyState below
// follows the messages instead and also returns the toggle bit.
SHORT GetAsyncKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  return (state().async_keys[vk] & 0x80) ? static_cast<SHORT>(0x8000) : 0;
}

SHORT GetKeyState(int vk) {
  if (vk < 0 || vk > 255) return 0;
  BYTE k = state().keys[vk];
  return static_cast<SHORT>(((k & 0x80) ? 0x8000 : 0) | (k & 0x01));
}
