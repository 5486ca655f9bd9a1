/*
 * Gives the control procedures their shared message handling, native-peer upkeep and drawing. A
 * message passes through common_message, which lets peer_track update the peer before it answers
 * font and erase messages. Peer.active gates the calls that update a peer: peer_create sets it
 * from the backend's answer and peer_destroy clears it. Painting goes through PaintPass, whose DC
 * is handed to the drawing helpers.
 */
#include "controls/control_common.h"

#include "backend/backend.h"
#include "controls/peer_protocol.h"

namespace platform::controls {

void notify_parent(HWND control, WORD code) {
  HWND parent = GetParent(control);
  if (!parent) return;
  SendMessageW(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
               reinterpret_cast<LPARAM>(control));
}

namespace {

// The client rectangle in the root window's coordinates; MapWindowPoints treats the RECT as two
// points. *top is set for the caller as well.
RECT rect_in_top(HWND control, HWND* top) {
  *top = GetAncestor(control, GA_ROOT);
  RECT r{};
  GetClientRect(control, &r);
  MapWindowPoints(control, *top, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace

DWORD style_of(HWND h) { return static_cast<DWORD>(GetWindowLongW(h, GWL_STYLE)); }

std::u16string window_text(HWND h) {
  int n = GetWindowTextLengthW(h);
  // One extra place for the terminator, which the resize then drops: length 2 gives a buffer of 3
  // and a string of 2.
  std::u16string s(static_cast<size_t>(n > 0 ? n : 0) + 1, u'\0');
  int got = GetWindowTextW(h, s.data(), static_cast<int>(s.size()));
  s.resize(static_cast<size_t>(got > 0 ? got : 0));
  return s;
}

void peer_create(HWND control, Peer& peer, const char16_t* class_name) {
  ControlPeerInfo info;
  info.control = control;
  info.rect = rect_in_top(control, &info.top);
  info.class_name = class_name;
  info.style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
  info.text = window_text(control);
  peer.active = backend().peer_create(info);
}

void peer_sync_rect(HWND control, const Peer& peer) {
  if (!peer.active) return;
  HWND top;
  backend().peer_set_rect(control, rect_in_top(control, &top));
}

void peer_sync_text(HWND control, const Peer& peer, const std::u16string& s) {
  if (peer.active) backend().peer_set_text(control, s);
}

void peer_sync_state(HWND control, const Peer& peer, int st) {
  if (peer.active) backend().peer_set_state(control, st);
}

void peer_sync_selection(HWND control, const Peer& peer, size_t anchor, size_t caret) {
  if (peer.active)
    backend().peer_set_selection(control, static_cast<int>(anchor), static_cast<int>(caret));
}

void peer_destroy(HWND control, Peer& peer) {
  if (peer.active) backend().peer_destroy(control);
  // Cleared so that a sync call after WM_DESTROY does nothing.
  peer.active = false;
}

void peer_track(HWND control, Peer& peer, UINT msg, WPARAM wp) {
  switch (msg) {
    case WM_SIZE:
    case WM_MOVE:
      peer_sync_rect(control, peer);
      break;
    case WM_SHOWWINDOW:
      if (peer.active) backend().peer_show(control, wp != 0);
      break;
    case WM_DESTROY:
      peer_destroy(control, peer);
      break;
    // Keyboard focus follows whichever side moved it.
    case WM_SETFOCUS:
      if (peer.active) backend().peer_focus(control);
      break;
    case PLATFORM_WM_PEER_NOTIFY:
      // SetFocus sends WM_SETFOCUS, which calls peer_focus; the GetFocus test ends that round trip
      // when the control already has the focus.
      if (wp == kPeerFocus && GetFocus() != control) SetFocus(control);
      break;
  }
}

bool common_message(HWND h, ControlState& c, UINT msg, WPARAM wp, LPARAM lp, LRESULT* answer) {
  peer_track(h, c.peer, msg, wp);
  switch (msg) {
    case WM_ERASEBKGND:
      *answer = 1;
      return true;
    case WM_SETFONT:
      c.font = reinterpret_cast<HFONT>(wp);
      if (LOWORD(lp)) InvalidateRect(h, nullptr, TRUE);
      *answer = 0;
      return true;
    case WM_GETFONT:
      *answer = reinterpret_cast<LRESULT>(c.font);
      return true;
  }
  return false;
}

LRESULT set_label(HWND h, const Peer& peer, WPARAM wp, LPARAM lp) {
  // DefWindowProcW stores the text that painting reads back through window_text, so it comes
  // before the repaint.
  LRESULT r = DefWindowProcW(h, WM_SETTEXT, wp, lp);
  peer_sync_text(h, peer, text_arg(lp));
  InvalidateRect(h, nullptr, TRUE);
  return r;
}

// dc_ must stay declared after ps_: members are initialised in declaration order, and ps_'s own
// initialiser would otherwise wipe what BeginPaint wrote.
PaintPass::PaintPass(HWND h, HFONT font) : h_(h), dc_(BeginPaint(h, &ps_)) {
  use_font(dc_, font);
  GetClientRect(h, &client_);
}

PaintPass::~PaintPass() { EndPaint(h_, &ps_); }

void use_font(HDC dc, HFONT font) {
  SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(DEFAULT_GUI_FONT));
}

void fill(HDC dc, const RECT& r, int sys_color) { FillRect(dc, &r, GetSysColorBrush(sys_color)); }

void frame(HDC dc, const RECT& r, int sys_color) {
  // right and bottom are exclusive, so the last strips start one pixel in. Brushes from
  // GetSysColorBrush belong to the system and are not deleted.
  HBRUSH b = GetSysColorBrush(sys_color);
  RECT top{r.left, r.top, r.right, r.top + 1}, bottom{r.left, r.bottom - 1, r.right, r.bottom};
  RECT left{r.left, r.top, r.left + 1, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, b);
  FillRect(dc, &bottom, b);
  FillRect(dc, &left, b);
  FillRect(dc, &right, b);
}

void sunken_border(HDC dc, const RECT& r) {
  HBRUSH dark = GetSysColorBrush(COLOR_BTNSHADOW), light = GetSysColorBrush(COLOR_BTNHIGHLIGHT);
  RECT top{r.left, r.top, r.right, r.top + 1}, left{r.left, r.top, r.left + 1, r.bottom};
  RECT bottom{r.left, r.bottom - 1, r.right, r.bottom}, right{r.right - 1, r.top, r.right, r.bottom};
  FillRect(dc, &top, dark);
  FillRect(dc, &left, dark);
  // Light goes on last, so it takes the top-right and bottom-left corner pixels.
  FillRect(dc, &bottom, light);
  FillRect(dc, &right, light);
}

void edge_frame(HWND h, HDC dc, const RECT& r) {
  if ((style_of(h) & WS_BORDER) || (GetWindowLongW(h, GWL_EXSTYLE) & WS_EX_CLIENTEDGE))
    frame(dc, r, COLOR_BTNSHADOW);
}

void scroll_trough(HDC dc, const RECT& bar) {
  fill(dc, bar, COLOR_SCROLLBAR);
  frame(dc, bar, COLOR_BTNSHADOW);
}

void text(HDC dc, std::u16string_view s, RECT r, UINT format, int sys_color) {
  if (s.empty()) return;
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, GetSysColor(sys_color));
  // A string_view need not be terminated, so the length is passed. r is a copy, so the caller's
  // rectangle stays as it was.
  DrawTextW(dc, s.data(), static_cast<int>(s.size()), &r, format);
}

int text_width(HDC dc, std::u16string_view s) {
  if (s.empty()) return 0;
  RECT r{0, 0, 0, 0};
  // DT_CALCRECT measures without drawing. With DT_NOPREFIX an & counts as a character, so the
  // width fits text drawn with the same flag.
  DrawTextW(dc, s.data(), static_cast<int>(s.size()), &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  return r.right - r.left;
}

HBRUSH parent_brush(HWND control, HDC dc, UINT ctlcolor_msg, int fallback_color) {
  HWND parent = GetParent(control);
  LRESULT b = parent ? SendMessageW(parent, ctlcolor_msg, reinterpret_cast<WPARAM>(dc),
                                    reinterpret_cast<LPARAM>(control))
                     : 0;
  // With no parent, or a zero answer from it, the system brush is used. The caller must not delete
  // the result.
  return b ? reinterpret_cast<HBRUSH>(b) : GetSysColorBrush(fallback_color);
}

std::u16string text_arg(LPARAM lp) {
  auto* p = reinterpret_cast<const char16_t*>(lp);
  return p ? std::u16string(p) : std::u16string();
}

LRESULT copy_text(const std::u16string& s, WPARAM max, LPARAM out) {
  auto* dst = reinterpret_cast<char16_t*>(out);
  if (!dst || max == 0) return 0;
  // max includes the terminator: 5 characters with max 4 copy 3 and return 3. The test above keeps
  // max - 1 from wrapping at 0.
  size_t n = s.size() < max - 1 ? s.size() : max - 1;
  s.copy(dst, n);
  dst[n] = 0;
  return static_cast<LRESULT>(n);
}

}  // namespace platform::controls
