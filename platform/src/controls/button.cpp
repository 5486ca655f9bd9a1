// Push buttons, default push buttons and check boxes.
#include "controls/control_common.h"
#include "backend/backend.h"
#include "controls/peer_protocol.h"
#include "user/describe.h"

namespace platform::controls {
namespace {

// check holds a BST_ value, which is also what the peer and describe_button receive. pushed marks
// a press by mouse, space or BM_SETSTATE that has not been released yet; losing the focus clears
// it too.
struct ButtonState : ControlState {
  UINT check = BST_UNCHECKED;
  bool pushed = false;
  bool focused = false;
};

DWORD kind(HWND h) { return style_of(h) & BS_TYPEMASK; }

bool is_check(DWORD k) {
  return k == BS_CHECKBOX || k == BS_AUTOCHECKBOX || k == BS_3STATE || k == BS_AUTO3STATE ||
         k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON;
}

// Shared by BM_SETCHECK and click. An unchanged value returns early and causes no repaint or peer
// call; a real change reaches both.
void set_check(HWND h, ButtonState* s, UINT check) {
  DWORD k = kind(h);
  if (!is_check(k)) return;
  // Two-state kinds cannot show the third state, so it becomes checked, as does a value above 2 on
  // the next line.
  if (check == BST_INDETERMINATE && k != BS_3STATE && k != BS_AUTO3STATE) check = BST_CHECKED;
  if (check > BST_INDETERMINATE) check = BST_CHECKED;
  if (s->check == check) return;
  s->check = check;
  InvalidateRect(h, nullptr, TRUE);
  peer_sync_state(h, s->peer, static_cast<int>(check));
}

// A click as the user makes it: automatic kinds change their state first.
void click(HWND h, ButtonState* s) {
  switch (kind(h)) {
    case BS_AUTOCHECKBOX: set_check(h, s, s->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED); break;
    // Cycles 0, 1, 2, 0: unchecked, checked, indeterminate.
    case BS_AUTO3STATE: set_check(h, s, (s->check + 1) % 3); break;
    case BS_AUTORADIOBUTTON: set_check(h, s, BST_CHECKED); break;
  }
  // Sent after the change, so a parent that asks BM_GETCHECK gets the new value. The parent may
  // destroy the button here and s with it, so callers return without using s again.
  notify_parent(h, BN_CLICKED);
}

void paint(HWND h, ButtonState* s) {
  PaintPass pass(h, s->font);
  HDC dc = pass.dc();
  const RECT& r = pass.client();
  DWORD style = style_of(h);
  DWORD k = style & BS_TYPEMASK;
  bool enabled = IsWindowEnabled(h);
  int text_color = enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT;
  std::u16string label = window_text(h);
  FillRect(dc, &r, parent_brush(h, dc, WM_CTLCOLORBTN, COLOR_BTNFACE));
  if (is_check(k)) {
    int box = 13;
    // Centred vertically: in a client area 20 high the box runs from 3 to 16, and the 3-pixel
    // inset below leaves a 7 by 7 mark.
    RECT b{r.left, r.top + (r.bottom - r.top - box) / 2, r.left + box, 0};
    b.bottom = b.top + box;
    fill(dc, b, enabled ? COLOR_WINDOW : COLOR_BTNFACE);
    frame(dc, b, COLOR_WINDOWTEXT);
    if (s->check) {
      RECT mark = b;
      InflateRect(&mark, -3, -3);
      fill(dc, mark, s->check == BST_INDETERMINATE ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT);
    }
    RECT t{b.right + 4, r.top, r.right, r.bottom};
    text(dc, label, t, DT_LEFT | DT_VCENTER | DT_SINGLELINE, text_color);
    if (s->focused) frame(dc, t, COLOR_GRAYTEXT);
  } else if (k == BS_GROUPBOX) {
    // The frame starts half a line down (13 / 2 = 6), so its top edge runs through the caption's
    // line.
    RECT f{r.left, r.top + kLineHeight / 2, r.right, r.bottom};
    frame(dc, f, COLOR_BTNSHADOW);
    RECT t{r.left + 8, r.top, r.right, r.top + kLineHeight};
    text(dc, label, t, DT_LEFT | DT_SINGLELINE, text_color);
  } else {
    fill(dc, r, s->pushed ? COLOR_BTNSHADOW : COLOR_BTNFACE);
    frame(dc, r, COLOR_BTNSHADOW);
    // The default button has a second, dark frame.
    if (k == BS_DEFPUSHBUTTON) {
      RECT in = r;
      InflateRect(&in, -1, -1);
      frame(dc, in, COLOR_WINDOWTEXT);
    }
    text(dc, label, r, DT_CENTER | DT_VCENTER | DT_SINGLELINE, text_color);
    if (s->focused) {
      RECT f = r;
      InflateRect(&f, -3, -3);
      frame(dc, f, COLOR_GRAYTEXT);
    }
  }
}

// wants_peer stays null, so group boxes ask for a peer too.
constexpr ControlClass<ButtonState> kButton{u"Button", paint};

}  // namespace

LRESULT CALLBACK button_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer;
  auto* s = begin_message(kButton, h, msg, wp, lp, &answer);
  if (!s) return answer;
  switch (msg) {
    // The dialog manager reads these codes, for one to move the default mark between push buttons.
    case WM_GETDLGCODE: {
      DWORD k = kind(h);
      if (k == BS_DEFPUSHBUTTON) return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
      if (k == BS_PUSHBUTTON) return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
      if (k == BS_RADIOBUTTON || k == BS_AUTORADIOBUTTON) return DLGC_BUTTON | DLGC_RADIOBUTTON;
      if (k == BS_GROUPBOX) return DLGC_STATIC;
      return DLGC_BUTTON;
    }
    case BM_GETCHECK:
      return s->check;
    case BM_SETCHECK:
      set_check(h, s, static_cast<UINT>(wp));
      return 0;
    case BM_GETSTATE:
      // The bits combine: checked (1) with focus (8) gives 9.
      return s->check | (s->pushed ? BST_PUSHED : 0) | (s->focused ? BST_FOCUS : 0);
    case BM_SETSTATE:
      s->pushed = wp != 0;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case BM_SETSTYLE: {
      DWORD style = style_of(h);
      // The low word holds the button's own style, the high word the window's WS_ bits, which
      // stay. 0x50010000 with wp 1 becomes 0x50010001, a default button.
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>((style & ~0xFFFFu) | (wp & 0xFFFFu)));
      if (lp) InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case BM_CLICK:
      if (IsWindowEnabled(h) && kind(h) != BS_GROUPBOX) click(h, s);
      return 0;
    case platform::PLATFORM_WM_PEER_NOTIFY:
      // A click on the peer takes the same route as a local one, so for automatic kinds set_check
      // sends the new state back to the peer.
      if (wp == kPeerClicked && IsWindowEnabled(h)) click(h, s);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      if (kind(h) == BS_GROUPBOX) return 0;
      SetFocus(h);
      // Capture brings the release here even when the mouse has left the button; WM_LBUTTONUP then
      // clicks if the point is inside.
      SetCapture(h);
      s->pushed = true;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_LBUTTONUP: {
      if (!s->pushed) return 0;
      // The press and the capture are given up before click, since the parent's handler runs
      // inside it.
      s->pushed = false;
      ReleaseCapture();
      InvalidateRect(h, nullptr, TRUE);
      RECT r;
      GetClientRect(h, &r);
      POINT pt{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
      if (PtInRect(&r, pt)) click(h, s);
      return 0;
    }
    case WM_KEYDOWN:
      if (wp == VK_SPACE) {
        s->pushed = true;
        InvalidateRect(h, nullptr, TRUE);
        return 0;
      }
      break;
    case WM_KEYUP:
      if (wp == VK_SPACE && s->pushed) {
        s->pushed = false;
        InvalidateRect(h, nullptr, TRUE);
        click(h, s);
        return 0;
      }
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = msg == WM_SETFOCUS;
      // Losing the focus drops a pending press, so a later release does not click.
      if (!s->focused && s->pushed) s->pushed = false;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_ENABLE:
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_SETTEXT:
      return set_label(h, s->peer, wp, lp);
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Check boxes and radio buttons show their state; push buttons and group
// boxes only their text.
void describe_button(HWND h, user::ControlFacts& facts) {
  if (!is_check(kind(h))) return;
  // No state exists before WM_NCCREATE or after WM_NCDESTROY; such a window counts as unchecked.
  auto* s = state<ButtonState>(h);
  facts.checked = s ? static_cast<int>(s->check) : BST_UNCHECKED;
}

}  // namespace platform::controls
