// The default window procedure.
#include <algorithm>

#include <platform/gdi.h>

#include "user/user_state.h"

using namespace platform::user;
using platform::backend;

namespace {

// A null text empties the title. The new string is built before the old one is released, so `text`
// may point into the window's present text.
void set_text(Window& w, LPCWSTR text) {
  w.text = text ? std::u16string(text) : std::u16string();
  if (w.has_surface) backend().surface_set_title(w.handle, w.text);
}

// The low four bits of a system command are reserved for the system, so they are masked off before
// the comparison: 0xF063 is still SC_CLOSE (0xF060). Commands without a case do nothing.
LRESULT system_command(HWND h, WPARAM wp, LPARAM lp) {
  switch (static_cast<UINT>(wp) & 0xFFF0) {
    case SC_CLOSE: SendMessageW(h, WM_CLOSE, 0, 0); break;
    case SC_MINIMIZE: ShowWindow(h, SW_MINIMIZE); break;
    case SC_MAXIMIZE: ShowWindow(h, SW_MAXIMIZE); break;
    case SC_RESTORE: ShowWindow(h, SW_RESTORE); break;
    case SC_SCREENSAVE:
      if (!take_system_broadcast()) backend().start_screen_saver();
      break;
    case SC_MONITORPOWER:
      if (!take_system_broadcast()) backend().set_monitor_power(static_cast<int>(lp));
      break;
  }
  return 0;
}

}  // namespace

// `w` is good on entry to each case, but a sent message can destroy the window. A case that goes
// on using `w` after sending must look it up again.
LRESULT DefWindowProcW(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  Window* w = get(h);
  if (!w) return 0;
  switch (msg) {
    // The title is taken here, before the window is finished; the TRUE lets creation go on.
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) set_text(*w, cs->lpszName);
      return TRUE;
    }
    case WM_CLOSE: DestroyWindow(h); return 0;
    case WM_ERASEBKGND:
      // Without a class brush nothing is drawn, and the 0 reports that the background still needs
      // erasing.
      if (!w->cls->wc.hbrBackground) return 0;
      erase_background(h, reinterpret_cast<HDC>(wp));
      return 1;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      // The pair draws nothing but validates the update region; without it WM_PAINT would keep
      // coming.
      if (BeginPaint(h, &ps)) EndPaint(h, &ps);
      return 0;
    }
    case WM_SETTEXT: set_text(*w, reinterpret_cast<LPCWSTR>(lp)); return TRUE;
    // `wp` counts the terminator: "Hello" with room for 4 gives "Hel" and returns 3. The zero test
    // keeps `wp - 1` from wrapping round.
    case WM_GETTEXT: {
      auto* out = reinterpret_cast<WCHAR*>(lp);
      if (!out || wp == 0) return 0;
      size_t n = std::min<size_t>(w->text.size(), wp - 1);
      std::copy_n(w->text.data(), n, out);
      out[n] = 0;
      return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETICON: {
      HICON icon = reinterpret_cast<HICON>(lp);
      HICON old;
      if (wp == ICON_BIG) {
        old = w->icon_big;
        w->icon_big = icon;
      } else {
        old = w->icon_small;
        w->icon_small = icon;
      }
      // The surface gets both icons at once, each falling back to the class's when the window has
      // none, so clearing an icon brings the class icon back.
      if (w->has_surface) {
        HICON big = w->icon_big ? w->icon_big : w->cls->wc.hIcon;
        HICON small = w->icon_small ? w->icon_small : w->cls->wc.hIconSm;
        backend().surface_set_icon(h, big, small);
      }
      return reinterpret_cast<LRESULT>(old);
    }
    case WM_GETICON:
      if (wp == ICON_BIG) return reinterpret_cast<LRESULT>(w->icon_big);
      if (wp == ICON_SMALL) return reinterpret_cast<LRESULT>(w->icon_small);
      // Other kinds ask for whichever icon there is, small before big. Class icons are not
      // reported.
      return reinterpret_cast<LRESULT>(w->icon_small ? w->icon_small : w->icon_big);
    case WM_SYSCOMMAND: return system_command(h, wp, lp);
    case WM_SYSKEYDOWN:
      // Alt+F4 closes the top-level window, unless its class forbids it.
      if (wp == VK_F4 && (lp & (1 << 29))) {
        HWND top = top_level_of(h);
        if (Window* t = get(top); t && !(t->cls->wc.style & CS_NOCLOSE))
          PostMessageW(top, WM_SYSCOMMAND, SC_CLOSE, 0);
      }
      return 0;
    case WM_WINDOWPOSCHANGED: {
      auto* pos = reinterpret_cast<WINDOWPOS*>(lp);
      if (!pos) return 0;
      // WM_MOVE carries the client corner, not the outer one: a window at (100, 50) with an
      // 8-pixel frame and a 23-pixel caption reports (108, 81). For a child the numbers are
      // relative to the parent's client area.
      if (!(pos->flags & SWP_NOMOVE))
        SendMessageW(h, WM_MOVE, 0,
                     MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
      // The WM_MOVE handler may have destroyed the window.
      if (!(w = get(h))) return 0;
      // A minimised window keeps its normal rectangle, so its size would mislead here; ShowWindow
      // sends SIZE_MINIMIZED itself.
      if (!(pos->flags & SWP_NOSIZE) && !(w->style & WS_MINIMIZE)) {
        SIZE s = client_size(*w);
        SendMessageW(h, WM_SIZE, (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED : SIZE_RESTORED,
                     MAKELPARAM(s.cx, s.cy));
      }
      return 0;
    }
    case WM_ACTIVATE:
      // `activate` records the active window before sending this, so SetFocus finds it active
      // already and does not activate again.
      if (LOWORD(wp) != WA_INACTIVE && !(w->style & WS_MINIMIZE)) SetFocus(h);
      return 0;
    case WM_MOUSEACTIVATE: return 1;  // MA_ACTIVATE
    case WM_NCHITTEST: return HTCLIENT;
    case WM_NCACTIVATE: return TRUE;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wp);
      // Edits and lists use the window colour, the rest the button face. Text background and brush
      // share one colour, so text leaves no boxes. The brush belongs to the system and the caller
      // must not delete it.
      bool window_colour = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
      int bk = window_colour ? COLOR_WINDOW : COLOR_BTNFACE;
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      SetBkColor(dc, GetSysColor(bk));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(bk));
    }
    // If the parent leaves the message to this procedure too, it climbs on until a window that is
    // no child returns 0.
    case WM_CONTEXTMENU:
    case WM_MOUSEWHEEL:
      // Unhandled, these go up to the parent.
      if ((w->style & WS_CHILD) && w->parent) return SendMessageW(w->parent, msg, wp, lp);
      return 0;
  }
  return 0;
}
