// What every control shares: its state object in the window's extra bytes,
// notifications to the parent, the native peer, and simple drawing.
#pragma once

#include <string>

#include <platform/dialogs.h>
#include <platform/gdi.h>

namespace platform::controls {

// Window procedures of the classes (one file each).
LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK listview_proc(HWND, UINT, WPARAM, LPARAM);

}  // namespace platform::controls
namespace platform::user {
struct ControlFacts;
}
namespace platform::controls {
// What each class shows besides its window text (user/describe.h).
void describe_button(HWND h, user::ControlFacts& facts);
void describe_listbox(HWND h, user::ControlFacts& facts);
void describe_listview(HWND h, user::ControlFacts& facts);

// The state object of a control lives behind extra byte 0.
template <class S>
S* state(HWND h) {
  return reinterpret_cast<S*>(GetWindowLongPtrW(h, 0));
}
template <class S>
S* create_state(HWND h) {
  S* s = new S();
  SetWindowLongPtrW(h, 0, reinterpret_cast<LONG_PTR>(s));
  return s;
}
template <class S>
void destroy_state(HWND h) {
  delete state<S>(h);
  SetWindowLongPtrW(h, 0, 0);
}

// WM_COMMAND with `code` in the high word, to the parent.
void notify_parent(HWND control, WORD code);

// The native peer: asked for at creation; kept in step by the calls below
// (each does nothing when the backend gave no peer).
struct Peer {
  bool active = false;
};
void peer_create(HWND control, Peer& peer, const char16_t* class_name);
void peer_sync_rect(HWND control, const Peer& peer);
void peer_sync_text(HWND control, const Peer& peer, const std::u16string& text);
void peer_sync_state(HWND control, const Peer& peer, int state);
void peer_sync_selection(HWND control, const Peer& peer, size_t anchor, size_t caret);
void peer_destroy(HWND control, Peer& peer);
// Common peer handling of a control's procedure (size, move, show, destroy,
// focus); the procedure still goes on with the message.
void peer_track(HWND control, Peer& peer, UINT msg, WPARAM wp);

// What every control's state holds besides its own: the font of WM_SETFONT
// (null: the dialog font) and the native peer.
struct ControlState {
  HFONT font = nullptr;
  Peer peer;
};

// The messages every control answers alike, once it has a state: WM_SETFONT,
// WM_GETFONT and WM_ERASEBKGND (WM_PAINT paints the whole client area). The
// peer is kept in step first. True when the message is answered, in *answer.
bool common_message(HWND h, ControlState& c, UINT msg, WPARAM wp, LPARAM lp, LRESULT* answer);

// What sets one control class apart in the part of the procedure they share.
template <class S>
struct ControlClass {
  const char16_t* peer_class;          // the class its native peer is made as
  void (*paint)(HWND, S*);             // WM_PAINT: paints the whole client area
  bool (*wants_peer)(HWND) = nullptr;  // null: every control of the class has a peer
};

// The start of every control's procedure. The state S (a ControlState) is
// made at WM_NCCREATE and deleted at WM_NCDESTROY; what comes before or
// after it goes to DefWindowProcW. WM_CREATE asks for the native peer,
// WM_PAINT paints. Returns the state for the control's own handling (of
// WM_NCCREATE too), or null when the message is answered here, in *answer.
template <class S>
S* begin_message(const ControlClass<S>& cls, HWND h, UINT msg, WPARAM wp, LPARAM lp,
                 LRESULT* answer) {
  S* s = state<S>(h);
  if (!s) {
    if (msg == WM_NCCREATE) return create_state<S>(h);
    *answer = DefWindowProcW(h, msg, wp, lp);
    return nullptr;
  }
  if (msg == WM_NCDESTROY) {
    destroy_state<S>(h);
    *answer = DefWindowProcW(h, msg, wp, lp);
    return nullptr;
  }
  if (common_message(h, *s, msg, wp, lp, answer)) return nullptr;
  switch (msg) {
    case WM_CREATE:
      if (!cls.wants_peer || cls.wants_peer(h)) peer_create(h, s->peer, cls.peer_class);
      *answer = 0;
      return nullptr;
    case WM_PAINT:
      cls.paint(h, s);
      *answer = 0;
      return nullptr;
  }
  return s;
}

// WM_SETTEXT of a control that shows its window text as it stands (buttons,
// statics): the window keeps the text, the peer and the picture follow.
LRESULT set_label(HWND h, const Peer& peer, WPARAM wp, LPARAM lp);

// The window's style bits.
DWORD style_of(HWND h);
// The window's text.
std::u16string window_text(HWND h);

// The control's font (WM_SETFONT), or the dialog font when it has none;
// selected into a paint DC before anything is drawn or measured.
void use_font(HDC dc, HFONT font);

// One WM_PAINT of a control: BeginPaint with the control's font selected
// (use_font) and its client rectangle; EndPaint when the pass ends.
class PaintPass {
 public:
  PaintPass(HWND h, HFONT font);
  ~PaintPass();
  PaintPass(const PaintPass&) = delete;
  PaintPass& operator=(const PaintPass&) = delete;
  HDC dc() const { return dc_; }
  const RECT& client() const { return client_; }

 private:
  HWND h_;
  PAINTSTRUCT ps_{};
  HDC dc_;
  RECT client_{};
};

// Drawing into the control's backing store.
void fill(HDC dc, const RECT& r, int sys_color);
void frame(HDC dc, const RECT& r, int sys_color);
void sunken_border(HDC dc, const RECT& r);
// The thin frame of a control with WS_BORDER or WS_EX_CLIENTEDGE (none
// without either).
void edge_frame(HWND h, HDC dc, const RECT& r);
// An empty scroll bar: its trough and frame.
void scroll_trough(HDC dc, const RECT& bar);
void text(HDC dc, std::u16string_view s, RECT r, UINT format, int sys_color);
// The width of a single-line text in pixels.
int text_width(HDC dc, std::u16string_view s);
// The parent's brush for a control (WM_CTLCOLOR*), or the system colour's.
HBRUSH parent_brush(HWND control, HDC dc, UINT ctlcolor_msg, int fallback_color);

// Pixel metrics of the controls.
inline constexpr int kLineHeight = 13;   // a text line of the dialog font
inline constexpr int kScrollBar = 17;    // SM_CXVSCROLL
inline constexpr int kHeaderHeight = 20; // the list view's column header

// The text a message's lParam points at, or empty.
std::u16string text_arg(LPARAM lp);
// WM_GETTEXT semantics: copy at most max - 1 characters, terminate, return
// the number copied.
LRESULT copy_text(const std::u16string& s, WPARAM max, LPARAM out);

}  // namespace platform::controls
