// Window rectangles, the non-client frame, moving, sizing and showing.
#include <algorithm>

#include "user/user_state.h"

namespace platform::user {

namespace {

// Fixed non-client metrics, so that outer and client sizes are predictable.
constexpr int kSizingFrame = 8;
constexpr int kFixedFrame = 3;
constexpr int kCaption = 23;
constexpr int kToolCaption = 17;
constexpr int kMenuBar = 19;

// The desktop: not a window of the table, but GetWindowRect and
// GetClientRect answer for it with the screen.
HWND const kDesktop = reinterpret_cast<HWND>(static_cast<uintptr_t>(0x0010));

}  // namespace

// Widths of the frame on each side. The border kinds exclude one another, widest first, and the
// edge styles add to them. A sizable window with caption and menu has 8 on three sides and 8 + 23
// + 19 = 50 on top.
RECT nonclient_frame(DWORD style, DWORD ex_style, bool menu, bool child) {
  int b = 0;
  if (style & WS_THICKFRAME)
    b = kSizingFrame;
  else if ((style & WS_DLGFRAME) || (ex_style & WS_EX_DLGMODALFRAME))
    b = kFixedFrame;
  else if (style & WS_BORDER)
    b = 1;
  if (ex_style & WS_EX_CLIENTEDGE) b += 2;
  if (ex_style & WS_EX_STATICEDGE) b += 1;
  RECT f{b, b, b, b};
  // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME together, so both must be present; a plain
  // border alone is no caption.
  if ((style & WS_CAPTION) == WS_CAPTION)
    f.top += (ex_style & WS_EX_TOOLWINDOW) ? kToolCaption : kCaption;
  // A child's menu field holds its control number in Win32, so a child gets no menu bar.
  if (menu && !child) f.top += kMenuBar;
  return f;
}

// Derives the client area, relative to the window's own corner, from rectangle, styles and menu;
// it must run again when one of them changes. A window smaller than its frame gets an empty
// client, never a negative one: at width 10 with a frame of 8, left is 8 and right is max(8, 2) =
// 8.
void recompute_client(Window& w) {
  RECT f = nonclient_frame(w.style, w.ex_style, w.menu != nullptr, (w.style & WS_CHILD) != 0);
  int width = w.rect.right - w.rect.left, height = w.rect.bottom - w.rect.top;
  w.client.left = std::min<int>(f.left, width);
  w.client.top = std::min<int>(f.top, height);
  w.client.right = std::max<int>(w.client.left, width - f.right);
  w.client.bottom = std::max<int>(w.client.top, height - f.bottom);
}

SIZE client_size(const Window& w) {
  return {w.client.right - w.client.left, w.client.bottom - w.client.top};
}

// A window's rectangle is relative to its parent's client area, so this and client_origin_screen
// call each other up to the top-level. With a parent at (100, 50) whose client starts at (8, 31),
// a child at (10, 10) lies at (118, 91).
RECT window_rect_screen(const Window& w) {
  RECT r = w.rect;
  if (Window* p = get(w.parent)) {
    POINT o = client_origin_screen(*p);
    r.left += o.x, r.right += o.x, r.top += o.y, r.bottom += o.y;
  }
  return r;
}

POINT client_origin_screen(const Window& w) {
  RECT r = window_rect_screen(w);
  return {r.left + w.client.left, r.top + w.client.top};
}

// The maximised frame hangs over the screen edges. The left frame width is used vertically too,
// because the top would include the caption. A sizable window on a 1920 by 1080 screen gets 1936
// by 1096 at (-8, -8).
MINMAXINFO default_min_max(const Window& w) {
  SIZE s = backend().screen_size();
  RECT f = nonclient_frame(w.style, w.ex_style, false, false);
  MINMAXINFO m{};
  m.ptMaxSize = {s.cx + f.left + f.right, s.cy + f.left + f.right};
  m.ptMaxPosition = {-f.left, -f.left};
  m.ptMinTrackSize = {GetSystemMetrics(SM_CXMINTRACK), GetSystemMetrics(SM_CYMINTRACK)};
  m.ptMaxTrackSize = {GetSystemMetrics(SM_CXMAXTRACK), GetSystemMetrics(SM_CYMAXTRACK)};
  return m;
}

// Descends from `h` to the deepest visible child under the point, which is given in the client
// coordinates of `h`. Disabled children count as hits. `local` receives the point relative to the
// client area of the window returned, which is `h` itself when no child is hit.
HWND child_at(HWND h, POINT pt, POINT* local) {
  Window* w = get(h);
  while (w) {
    HWND hit = nullptr;
    for (HWND c : w->children) {  // topmost first
      Window* cw = get(c);
      if (!cw || !(cw->style & WS_VISIBLE)) continue;
      // Right and bottom edges are exclusive, so a point on the line between two adjoining
      // children belongs to one of them.
      if (pt.x >= cw->rect.left && pt.x < cw->rect.right && pt.y >= cw->rect.top &&
          pt.y < cw->rect.bottom) {
        hit = c;
        break;
      }
    }
    if (!hit) break;
    Window* cw = get(hit);
    // The next round compares with grandchildren, whose rectangles are relative to this child's
    // client area.
    pt.x -= cw->rect.left + cw->client.left;
    pt.y -= cw->rect.top + cw->client.top;
    h = hit;
    w = cw;
  }
  if (local) *local = pt;
  return h;
}

// The common path for moving, sizing, ordering, showing and hiding. The new state is stored before
// the surface is updated and before WM_WINDOWPOSCHANGED goes out, so handlers see the finished
// result. `from_backend` marks a change the surface already has and keeps it from being sent back.
BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags,
                    bool from_backend) {
  Window* w = get_or_fail(h);
  if (!w) return FALSE;
  WINDOWPOS wp{h, after, x, y, cx, cy, flags};
  // Parts the caller does not want changed are filled with present values, so the handler below
  // sees a complete rectangle.
  if (flags & SWP_NOMOVE) wp.x = w->rect.left, wp.y = w->rect.top;
  if (flags & SWP_NOSIZE) wp.cx = w->rect.right - w->rect.left, wp.cy = w->rect.bottom - w->rect.top;
  if (!(flags & SWP_NOSENDCHANGING)) {
    // The handler may alter the position and size in `wp`, and those are used from here on. The
    // flags and the window to follow are still taken from the arguments.
    SendMessageW(h, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
    if (!(w = get(h))) return FALSE;
  }
  RECT old = w->rect;
  SIZE old_client = client_size(*w);
  // Negative sizes become zero, so right and bottom never lie before left and top.
  RECT next{wp.x, wp.y, wp.x + std::max(wp.cx, 0), wp.y + std::max(wp.cy, 0)};
  w->rect = next;
  recompute_client(*w);
  bool moved = old.left != next.left || old.top != next.top;
  SIZE nc = client_size(*w);
  // The client size is compared as well as the outer one: a style or menu change can alter the
  // client area while the rectangle stays the same.
  bool sized = nc.cx != old_client.cx || nc.cy != old_client.cy ||
               (old.right - old.left) != (next.right - next.left) ||
               (old.bottom - old.top) != (next.bottom - next.top);

  // A null `after` is HWND_TOP, so a caller that wants the order left alone must pass
  // SWP_NOZORDER.
  if (!(flags & SWP_NOZORDER)) {
    std::vector<HWND>& sib = w->parent ? get(w->parent)->children : state().top_levels;
    auto it = std::find(sib.begin(), sib.end(), h);
    // Placing a window after itself changes nothing. Without this test it would be erased and then
    // not found as its own neighbour.
    if (it != sib.end() && after != h) {
      sib.erase(it);
      if (after == HWND_TOPMOST) w->ex_style |= WS_EX_TOPMOST;
      if (after == HWND_NOTOPMOST) w->ex_style &= ~WS_EX_TOPMOST;
      if (after == HWND_TOP || after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        sib.insert(sib.begin(), h);
      } else if (after == HWND_BOTTOM) {
        sib.push_back(h);
      } else {
        // Searched after the erase, which may have shifted positions. A window that is no sibling
        // sends `h` to the end.
        auto pos = std::find(sib.begin(), sib.end(), after);
        sib.insert(pos == sib.end() ? sib.end() : pos + 1, h);
      }
    }
  }

  if (w->has_surface && !from_backend && (moved || sized)) {
    // The client rectangle is moved from window coordinates to those of the outer rectangle, since
    // the surface takes both.
    RECT client{next.left + w->client.left, next.top + w->client.top, next.left + w->client.right,
                next.top + w->client.bottom};
    backend().surface_set_rect(h, next, client);
    SIZE screen = backend().screen_size();
    // A pop-up that covers the whole screen counts as full screen. This is worked out at each
    // change, so shrinking the window ends it.
    backend().surface_set_fullscreen(
        h, (w->style & WS_POPUP) && next.left <= 0 && next.top <= 0 &&
               next.right >= screen.cx && next.bottom >= screen.cy);
  }
  if (sized && !(flags & SWP_NOREDRAW)) invalidate(h, nullptr, true, false);
  // A moved child uncovers part of its parent, so the whole top-level is marked, not just the
  // child.
  if (moved && w->parent && !(flags & SWP_NOREDRAW)) mark_dirty(top_level_of(h));

  if (flags & SWP_SHOWWINDOW) {
    if (!(w->style & WS_VISIBLE)) {
      // The style bit is set before the drawing calls, which then find the window visible.
      w->style |= WS_VISIBLE;
      if (w->has_surface)
        backend().surface_show(h, (w->style & WS_MINIMIZE) ? platform::ShowState::minimized
                                                           : platform::ShowState::normal);
      invalidate(h, nullptr, true, true);
    }
  } else if (flags & SWP_HIDEWINDOW) {
    if (w->style & WS_VISIBLE) {
      w->style &= ~WS_VISIBLE;
      if (w->has_surface) backend().surface_show(h, platform::ShowState::hidden);
      if (w->parent) mark_dirty(top_level_of(h));
    }
  }
  // Children are never activated here, and neither are hidden windows or those with
  // WS_EX_NOACTIVATE.
  if (!(flags & SWP_NOACTIVATE) && !w->parent && (w->style & WS_VISIBLE) &&
      !(w->ex_style & WS_EX_NOACTIVATE))
    activate(h);
  // Activation sends messages that may destroy the window. The position was set by then, so the
  // call still succeeds.
  if (!(w = get(h))) return TRUE;

  wp.x = next.left, wp.y = next.top, wp.cx = next.right - next.left, wp.cy = next.bottom - next.top;
  // Marks what did not really change, so default handling sends no needless WM_MOVE or WM_SIZE: a
  // call that gives the same size gains SWP_NOSIZE.
  wp.flags = flags | (moved ? 0 : SWP_NOMOVE) | (sized ? 0 : SWP_NOSIZE);
  SendMessageW(h, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
  return TRUE;
}

}  // namespace platform::user

using namespace platform::user;
using platform::backend;

BOOL GetClientRect(HWND h, LPRECT out) {
  if (!out) return FALSE;
  if (h == kDesktop) {
    SIZE s = backend().screen_size();
    *out = {0, 0, s.cx, s.cy};
    return TRUE;
  }
  Window* w = get(h);
  // A handle missing from the table may still be a window the backend knows; it fills the
  // rectangle itself.
  if (!w && backend().foreign_window(reinterpret_cast<uintptr_t>(h), out)) return TRUE;
  if (!w) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  SIZE s = client_size(*w);
  *out = {0, 0, s.cx, s.cy};
  return TRUE;
}

BOOL GetWindowRect(HWND h, LPRECT out) {
  if (!out) return FALSE;
  if (h == kDesktop) return GetClientRect(h, out);
  Window* w = get_or_fail(h);
  // For a child the result is in screen coordinates, although its stored rectangle is relative to
  // the parent.
  if (!w) return FALSE;
  *out = window_rect_screen(*w);
  return TRUE;
}

HWND GetDesktopWindow() { return kDesktop; }

BOOL ClientToScreen(HWND h, LPPOINT p) {
  Window* w = get(h);
  if (!w || !p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = client_origin_screen(*w);
  p->x += o.x, p->y += o.y;
  return TRUE;
}

BOOL ScreenToClient(HWND h, LPPOINT p) {
  Window* w = get(h);
  if (!w || !p) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  POINT o = client_origin_screen(*w);
  p->x -= o.x, p->y -= o.y;
  return TRUE;
}

// Null and the desktop both stand for the screen, with origin (0, 0). From a client origin of
// (108, 81) to one of (58, 31) the shift is (50, 50), so (5, 5) becomes (55, 55). The shift is
// returned in two 16-bit halves; 0 means either an unknown window or equal origins.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
  POINT a{0, 0}, b{0, 0};
  if (from && from != kDesktop) {
    Window* w = get(from);
    if (!w) return 0;
    a = client_origin_screen(*w);
  }
  if (to && to != kDesktop) {
    Window* w = get(to);
    if (!w) return 0;
    b = client_origin_screen(*w);
  }
  int dx = a.x - b.x, dy = a.y - b.y;
  for (UINT i = 0; i < count; ++i) points[i].x += dx, points[i].y += dy;
  return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL MoveWindow(HWND h, int x, int y, int width, int height, BOOL repaint) {
  return set_window_pos(h, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

BOOL SetWindowPos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags) {
  return set_window_pos(h, after, x, y, cx, cy, flags);
}

HWND WindowFromPoint(POINT pt) {
  auto& tops = state().top_levels;
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* w = get(*it);
    if (!w || !(w->style & WS_VISIBLE) || (w->style & WS_MINIMIZE)) continue;
    if (pt.x < w->rect.left || pt.x >= w->rect.right || pt.y < w->rect.top || pt.y >= w->rect.bottom)
      continue;
    // A top-level rectangle is already in screen coordinates; child_at wants the client's. A point
    // on the caption gives a negative y.
    POINT c{pt.x - w->rect.left - w->client.left, pt.y - w->rect.top - w->client.top};
    return child_at(*it, c, nullptr);
  }
  return nullptr;
}

// Looks at direct children and does not descend. Hidden and disabled ones count too, unlike in
// child_at. The parent itself is the answer for an empty spot, null for a point outside its client
// area.
HWND ChildWindowFromPoint(HWND parent, POINT pt) {
  Window* w = get(parent);
  if (!w) return nullptr;
  SIZE s = client_size(*w);
  if (pt.x < 0 || pt.y < 0 || pt.x >= s.cx || pt.y >= s.cy) return nullptr;
  for (HWND c : w->children) {
    Window* cw = get(c);
    if (cw && pt.x >= cw->rect.left && pt.x < cw->rect.right && pt.y >= cw->rect.top &&
        pt.y < cw->rect.bottom)
      return c;
  }
  return parent;
}

// Returns whether the window was visible before, not whether the call worked. The style bits are
// changed before the surface and the messages, and the window is looked up again after steps that
// run program code.
BOOL ShowWindow(HWND h, int cmd) {
  Window* w = get_or_fail(h);
  if (!w) return FALSE;
  bool was_visible = (w->style & WS_VISIBLE) != 0;
  bool top = w->parent == nullptr;
  // The lookup inside lets it be called after a step that may have destroyed the window. Minimised
  // is reported as 0 by 0, though the stored rectangle stays.
  auto size_message = [&](WPARAM kind) {
    Window* cur = get(h);
    if (!cur) return;
    SIZE s = kind == SIZE_MINIMIZED ? SIZE{0, 0} : client_size(*cur);
    SendMessageW(h, WM_SIZE, kind, MAKELPARAM(s.cx, s.cy));
  };

  if (cmd == SW_HIDE) {
    if (!was_visible) return FALSE;
    SendMessageW(h, WM_SHOWWINDOW, FALSE, 0);
    if (!get(h)) return TRUE;
    set_window_pos(h, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_HIDEWINDOW);
    // The move above was made without activation, so a hidden active window has to pass activation
    // on here.
    if (state().active == h) on_destroyed(h);
    HWND f = state().focus;
    // The focus must not stay in a hidden window. A child gives it to its parent; a top-level has
    // none, so it becomes null.
    if (f && (f == h || IsChild(h, f))) SetFocus(get(h) ? get(h)->parent : nullptr);
    return TRUE;
  }

  bool minimize = cmd == SW_MINIMIZE || cmd == SW_SHOWMINIMIZED || cmd == SW_SHOWMINNOACTIVE ||
                  cmd == SW_FORCEMINIMIZE;
  bool maximize = cmd == SW_MAXIMIZE;
  bool restore = cmd == SW_RESTORE || cmd == SW_SHOWNORMAL || cmd == SW_SHOWDEFAULT;
  bool no_activate = cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE || cmd == SW_SHOWMINNOACTIVE ||
                     cmd == SW_MINIMIZE || cmd == SW_FORCEMINIMIZE;

  if (!was_visible) {
    SendMessageW(h, WM_SHOWWINDOW, TRUE, 0);
    if (!(w = get(h))) return FALSE;
  }
  // The first non-dialog top-level shown becomes the main window and stays so while it exists.
  if (top && !get(state().main_window) && !is_dialog_window(h)) state().main_window = h;
  if (minimize && !(w->style & WS_MINIMIZE)) {
    // Minimised and maximised exclude each other, so one bit is set as the other is cleared.
    w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
    set_window_pos(h, nullptr, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (Window* cur = get(h); cur && cur->has_surface)
      backend().surface_show(h, platform::ShowState::minimized);
    size_message(SIZE_MINIMIZED);
    // A minimised window cannot stay active; the choice of a successor skips it because its style
    // bit is already set.
    if (state().active == h) on_destroyed(h);
    return was_visible;
  }
  if ((restore || maximize) && (w->style & WS_MINIMIZE)) {
    w->style &= ~WS_MINIMIZE;
    if (w->has_surface) backend().surface_show(h, platform::ShowState::normal);
    // When the window goes on to be maximised, redrawing and WM_SIZE are left to the step below.
    if (!maximize) {
      invalidate(h, nullptr, true, true);
      size_message(SIZE_RESTORED);
    }
  }
  if (!(w = get(h))) return was_visible;
  if (maximize && !(w->style & WS_MAXIMIZE) && top) {
    // The frame is pushed outside the work area so that the client fills it sideways. With 1920 by
    // 1040 and a frame of 8, the window lies at (-8, -8) and measures 1936 by 1056.
    RECT wa = backend().work_area();
    RECT f = nonclient_frame(w->style, w->ex_style, false, false);
    w->style |= WS_MAXIMIZE;
    set_window_pos(h, nullptr, wa.left - f.left, wa.top - f.left,
                   wa.right - wa.left + f.left + f.right, wa.bottom - wa.top + 2 * f.left,
                   SWP_NOZORDER | SWP_NOACTIVATE | SWP_SHOWWINDOW);
    if (Window* cur = get(h); cur && cur->has_surface)
      backend().surface_show(h, platform::ShowState::maximized);
    size_message(SIZE_MAXIMIZED);
  } else if (restore && (w->style & WS_MAXIMIZE)) {
    w->style &= ~WS_MAXIMIZE;
    if (w->has_surface) backend().surface_show(h, platform::ShowState::normal);
    size_message(SIZE_RESTORED);
  }
  if (!(w = get(h))) return was_visible;
  // The last step makes the window visible for commands that did not do so above, and activates a
  // top-level unless the command forbids it.
  UINT flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW;
  if (no_activate || !top) flags |= SWP_NOACTIVATE;
  set_window_pos(h, nullptr, 0, 0, 0, 0, flags);
  return was_visible;
}

// Grows a wanted client rectangle by the frame. 640 by 480 at (0, 0) for a sizable captioned
// window without a menu becomes (-8, -31, 648, 488).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD ex_style) {
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  // A style that is neither pop-up nor child means an overlapped window, which has a caption even
  // when the bits are missing.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION;
  RECT f = nonclient_frame(style, ex_style, menu != FALSE, (style & WS_CHILD) != 0);
  rect->left -= f.left;
  rect->top -= f.top;
  rect->right += f.right;
  rect->bottom += f.bottom;
  return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu) {
  return AdjustWindowRectEx(rect, style, menu, 0);
}

// Frame, caption and menu sizes come from the constants used by nonclient_frame, so programs that
// compute layouts from them agree with the real windows. An unknown index gives 0.
int GetSystemMetrics(int index) {
  SIZE s = backend().screen_size();
  RECT wa = backend().work_area();
  switch (index) {
    case SM_CXSCREEN:
    case SM_CXVIRTUALSCREEN: return s.cx;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN: return s.cy;
    case SM_XVIRTUALSCREEN:
    case SM_YVIRTUALSCREEN: return 0;
    case SM_CXFULLSCREEN: return wa.right - wa.left;
    case SM_CYFULLSCREEN: return wa.bottom - wa.top - kCaption;
    // The work area plus a sizing frame on both sides, the same size ShowWindow gives a sizable
    // window when it maximises it.
    case SM_CXMAXIMIZED: return wa.right - wa.left + 2 * kSizingFrame;
    case SM_CYMAXIMIZED: return wa.bottom - wa.top + 2 * kSizingFrame;
    case SM_CXMAXTRACK: return s.cx + 2 * kSizingFrame + 12;
    case SM_CYMAXTRACK: return s.cy + 2 * kSizingFrame + 12;
    case SM_CYCAPTION: return kCaption;
    case SM_CYSMCAPTION: return kToolCaption;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kFixedFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kSizingFrame;
    case SM_CXPADDEDBORDER: return 0;
    case SM_CXEDGE:
    case SM_CYEDGE: return 2;
    case SM_CYMENU: return kMenuBar;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return 17;
    case SM_CXSIZE:
    case SM_CYSIZE: return kCaption;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 136;
    case SM_CYMIN:
    case SM_CYMINTRACK: return 39;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_MOUSEPRESENT:
    case SM_CMONITORS: return 1;
    case SM_CMOUSEBUTTONS: return 3;
  }
  return 0;
}

BOOL SystemParametersInfoW(UINT action, UINT uparam, PVOID pv, UINT) {
  auto& b = backend();
  // Writes a full BOOL, not a one-byte bool, because that is what the caller's pointer addresses.
  auto put_bool = [&](bool v) {
    if (!pv) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return FALSE;
    }
    *static_cast<BOOL*>(pv) = v ? TRUE : FALSE;
    return TRUE;
  };
  switch (action) {
    case SPI_GETWORKAREA:
      // Leaving the switch leads to the shared invalid-parameter failure at the end, the same as
      // for an unknown action.
      if (!pv) break;
      *static_cast<RECT*>(pv) = b.work_area();
      return TRUE;
    case SPI_GETSCREENSAVEACTIVE: return put_bool(b.screen_saver_active());
    // The set actions take the new value from `uparam` and do not touch `pv`.
    case SPI_SETSCREENSAVEACTIVE: return b.set_screen_saver_active(uparam != 0) ? TRUE : FALSE;
    case SPI_GETPOWEROFFACTIVE:
      // A display without power management has no such switch to report.
      if (!b.has_monitor_power()) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
      }
      return put_bool(b.monitor_power_off_active());
    case SPI_SETPOWEROFFACTIVE: return b.set_monitor_power_off_active(uparam != 0) ? TRUE : FALSE;
    case SPI_GETSCREENSAVERRUNNING: return put_bool(false);
    case SPI_GETSCREENSAVETIMEOUT:
      if (!pv) break;
      *static_cast<int*>(pv) = 600;
      return TRUE;
  }
  SetLastError(ERROR_INVALID_PARAMETER);
  return FALSE;
}
