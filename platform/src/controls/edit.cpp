// Edit fields: single-line (horizontal scrolling, digits only, read-only,
// a text limit) and multi-line (lines, Enter as a new line, scroll bars).
#include <algorithm>

#include "controls/control_common.h"
#include "controls/edit_text.h"
#include "backend/backend.h"
#include "controls/peer_protocol.h"

namespace platform::controls {
namespace {

// The scroll positions and flags kept beside the text model. The model's anchor and caret must
// stay within the text, because the string calls below index with them; WM_SETTEXT and the peer's
// text therefore reset both.
struct EditState : ControlState {
  EditText model;
  bool focused = false;
  bool modified = false;
  size_t first_line = 0;   // multi-line: the top visible line
  size_t first_char = 0;   // single-line: the first visible character
};

bool multiline(HWND h) { return style_of(h) & ES_MULTILINE; }

// paint draws the scroll bars inside the client area, so their strips are cut off here. paint and
// scroll_to_caret both measure from this rectangle, which keeps the lines drawn and the lines
// counted in step.
RECT text_area(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  DWORD style = style_of(h);
  if (style & WS_VSCROLL) r.right -= kScrollBar;
  if (style & WS_HSCROLL) r.bottom -= kScrollBar;
  InflateRect(&r, -3, -2);
  return r;
}

// Keeps the caret's line in view (multi-line).
void scroll_to_caret(HWND h, EditState* s) {
  // A single-line field scrolls in paint instead, where a device context is at hand to measure
  // text.
  if (!multiline(h)) return;
  RECT r = text_area(h);
  // At least one line, even in a tiny window: with 0, the last step would put first_line one past
  // the caret's line.
  size_t visible = std::max<LONG>(1, (r.bottom - r.top) / kLineHeight);
  size_t line = s->model.line_of(s->model.caret);
  if (line < s->first_line) s->first_line = line;
  if (line >= s->first_line + visible) s->first_line = line - visible + 1;
}

// Runs after the model has changed. DefWindowProcW is called directly because sending WM_SETTEXT
// to the window would come back to edit_proc and reset the caret. from_peer keeps text that came
// from the peer from being sent back to it. The parent is told last, so its handler already reads
// the new text.
void changed(HWND h, EditState* s, bool notify, bool from_peer = false) {
  // The window's own text record follows, for whoever reads it directly.
  DefWindowProcW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s->model.text.c_str()));
  scroll_to_caret(h, s);
  InvalidateRect(h, nullptr, TRUE);
  if (!from_peer) {
    peer_sync_text(h, s->peer, s->model.text);
    peer_sync_selection(h, s->peer, s->model.anchor, s->model.caret);
  }
  if (notify) {
    notify_parent(h, EN_UPDATE);
    notify_parent(h, EN_CHANGE);
  }
}

// Typed text: the limit, digits-only and read-only rules of the user's input.
void type(HWND h, EditState* s, std::u16string_view in) {
  DWORD style = style_of(h);
  if (style & ES_READONLY) return;
  std::u16string accepted;
  for (char16_t c : in) {
    if ((style & ES_NUMBER) && (c < u'0' || c > u'9')) {
      MessageBeep(0);
      continue;
    }
    accepted.push_back(c);
  }
  // Leaves before replace, which would otherwise delete the selection in exchange for a refused
  // character.
  if (accepted.empty()) return;
  // The selection is about to go, so its length counts as free: limit 10, text 10 and 3 selected
  // characters leave room for 3.
  size_t room = s->model.limit - (s->model.text.size() - (s->model.sel_max() - s->model.sel_min()));
  if (accepted.size() > room) {
    accepted.resize(room);
    notify_parent(h, EN_MAXTEXT);
    if (accepted.empty()) return;
  }
  s->model.replace(accepted);
  s->modified = true;
  changed(h, s, true);
}

// With nothing selected, selects the one character or line break next to the caret, then lets
// replace delete it like a real selection. At the end it would delete towards, it returns early,
// with no notification and modified untouched.
void erase(HWND h, EditState* s, bool forward) {
  if (style_of(h) & ES_READONLY) return;
  EditText& m = s->model;
  if (m.sel_min() == m.sel_max()) {
    size_t p = m.caret;
    if (forward) {
      if (p >= m.text.size()) return;
      // A line break goes as a pair, since line_starts counts only a full "\r\n". compare cuts the
      // range at the end of the text, so the last character needs no check of its own.
      size_t n = m.text.compare(p, 2, u"\r\n") == 0 ? 2 : 1;
      m.anchor = p, m.caret = p + n;
    } else {
      if (p == 0) return;
      // The p >= 2 test comes first because p - 2 would wrap below zero. In "ab\r\ncd" with the
      // caret at 4, n is 2 and the text becomes "abcd" with the caret at 2.
      size_t n = p >= 2 && m.text.compare(p - 2, 2, u"\r\n") == 0 ? 2 : 1;
      m.anchor = p - n, m.caret = p;
    }
  }
  m.replace(u"");
  s->modified = true;
  changed(h, s, true);
}

void paint(HWND h, EditState* s) {
  PaintPass pass(h, s->font);
  HDC dc = pass.dc();
  const RECT& r = pass.client();
  DWORD style = style_of(h);
  bool editable = IsWindowEnabled(h) && !(style & ES_READONLY);
  UINT ctl = editable ? WM_CTLCOLOREDIT : WM_CTLCOLORSTATIC;
  FillRect(dc, &r, parent_brush(h, dc, ctl, editable ? COLOR_WINDOW : COLOR_BTNFACE));
  RECT area = text_area(h);
  int color = IsWindowEnabled(h) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT;
  const EditText& m = s->model;
  if (style & ES_MULTILINE) {
    auto starts = m.line_starts();
    int y = area.top;
    for (size_t line = s->first_line; line < starts.size() && y < area.bottom; ++line) {
      std::u16string_view row(m.text.data() + starts[line], m.line_length(line));
      RECT lr{area.left, y, area.right, y + kLineHeight};
      text(dc, row, lr, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_EXPANDTABS, color);
      if (s->focused && m.line_of(m.caret) == line) {
        int x = area.left + text_width(dc, row.substr(0, m.caret - starts[line]));
        RECT caret{x, y, x + 1, y + kLineHeight};
        fill(dc, caret, COLOR_WINDOWTEXT);
      }
      y += kLineHeight;
    }
  } else {
    // Scroll so that the caret is visible.
    if (s->first_char > m.caret) s->first_char = m.caret;
    // Drops one character at a time from the left until the stretch up to the caret fits, with 2
    // pixels to spare for the caret's own line. It ends at the latest when first_char reaches the
    // caret.
    while (s->first_char < m.caret &&
           text_width(dc, std::u16string_view(m.text).substr(s->first_char, m.caret - s->first_char)) >
               area.right - area.left - 2)
      ++s->first_char;
    std::u16string shown = m.text.substr(s->first_char);
    if (style & ES_PASSWORD) shown.assign(shown.size(), u'*');
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    if (style & ES_CENTER) format |= DT_CENTER;
    if (style & ES_RIGHT) format |= DT_RIGHT;
    // Offsets are moved to the visible part: selection 2 to 8 with first_char 5 gives 0 to 3. A
    // selection that ends left of the view is skipped, as b would wrap. The fill comes before the
    // text, which is drawn over it.
    if (s->focused && m.sel_min() != m.sel_max() && m.sel_max() > s->first_char) {
      size_t a = std::max(m.sel_min(), s->first_char) - s->first_char;
      size_t b = m.sel_max() - s->first_char;
      RECT sel{area.left + text_width(dc, std::u16string_view(shown).substr(0, a)), area.top,
               area.left + text_width(dc, std::u16string_view(shown).substr(0, b)), area.bottom};
      fill(dc, sel, COLOR_HIGHLIGHT);
    }
    text(dc, shown, area, format, color);
    if (s->focused) {
      int x = area.left + text_width(dc, std::u16string_view(shown).substr(0, m.caret - s->first_char));
      RECT caret{x, area.top, x + 1, area.bottom};
      fill(dc, caret, COLOR_WINDOWTEXT);
    }
  }
  if (style & WS_VSCROLL) scroll_trough(dc, RECT{r.right - kScrollBar, r.top, r.right, r.bottom});
  if (style & WS_HSCROLL) scroll_trough(dc, RECT{r.left, r.bottom - kScrollBar, r.right, r.bottom});
  edge_frame(h, dc, r);
}

// Moves the caret, and the anchor with it unless Shift is held, which is how a selection grows or
// shrinks.
LRESULT key(HWND h, EditState* s, WPARAM vk) {
  EditText& m = s->model;
  bool shift = GetKeyState(VK_SHIFT) < 0;
  size_t pos = m.caret;
  switch (vk) {
    // A line break is crossed in one step: in "ab\r\ncd" the caret goes from 4 to 2, not into the
    // middle of the pair.
    case VK_LEFT: pos = pos > 0 ? pos - (pos >= 2 && m.text.compare(pos - 2, 2, u"\r\n") == 0 ? 2 : 1) : 0; break;
    case VK_RIGHT: pos = pos < m.text.size() ? pos + (m.text.compare(pos, 2, u"\r\n") == 0 ? 2 : 1) : pos; break;
    case VK_HOME: pos = multiline(h) ? m.line_starts()[m.line_of(pos)] : 0; break;
    case VK_END: {
      size_t line = m.line_of(pos);
      pos = multiline(h) ? m.line_starts()[line] + m.line_length(line) : m.text.size();
      break;
    }
    case VK_DELETE: erase(h, s, true); return 0;
    default: return 0;
  }
  m.caret = pos;
  if (!shift) m.anchor = pos;
  scroll_to_caret(h, s);
  InvalidateRect(h, nullptr, TRUE);
  return 0;
}

constexpr ControlClass<EditState> kEdit{u"Edit", paint};

}  // namespace

LRESULT CALLBACK edit_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer;
  auto* s = begin_message(kEdit, h, msg, wp, lp, &answer);
  // A null state means the message is already settled and answer holds its result.
  if (!s) return answer;
  switch (msg) {
    case WM_NCCREATE: {
      // The text the field starts with.
      auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
      if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName)) s->model.text = cs->lpszName;
      return DefWindowProcW(h, msg, wp, lp);
    }
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* m = reinterpret_cast<const MSG*>(lp);
      // Enter is the multi-line field's own key only with ES_WANTRETURN.
      if (multiline(h) && (style_of(h) & ES_WANTRETURN) && m && m->message == WM_KEYDOWN &&
          m->wParam == VK_RETURN)
        code |= DLGC_WANTALLKEYS;
      return code;
    }
    case WM_SETTEXT: {
      s->model.text = text_arg(lp);
      // Done before changed, which scrolls to the caret and sends it to the peer; an old caret
      // could lie past the end of the new text.
      s->model.anchor = s->model.caret = 0;
      s->first_line = s->first_char = 0;
      s->modified = false;
      // Multi-line fields do not report a text set by the program.
      changed(h, s, !multiline(h));
      return TRUE;
    }
    case WM_GETTEXT:
      return copy_text(s->model.text, wp, lp);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(s->model.text.size());
    case WM_CHAR: {
      char16_t c = static_cast<char16_t>(wp);
      if (c == 8) {
        erase(h, s, false);
      } else if (c == u'\r') {
        // The key arrives as a lone "\r" but is stored as the pair that line_starts looks for.
        if (multiline(h)) type(h, s, u"\r\n");
      } else if (c == 1) {  // Ctrl+A
        s->model.set_sel(0, -1);
        InvalidateRect(h, nullptr, TRUE);
      } else if (c == u'\t') {
        if (multiline(h)) type(h, s, u"\t");
      } else if (c >= 32) {
        type(h, s, std::u16string_view(&c, 1));
      }
      return 0;
    }
    case WM_KEYDOWN:
      return key(h, s, wp);
    case EM_GETSEL: {
      DWORD a = static_cast<DWORD>(s->model.sel_min()), b = static_cast<DWORD>(s->model.sel_max());
      if (wp) *reinterpret_cast<DWORD*>(wp) = a;
      if (lp) *reinterpret_cast<DWORD*>(lp) = b;
      // The packed result has 16 bits for each end, so 70000 reads as 65535; the DWORDs behind wp
      // and lp get the full positions.
      return MAKELRESULT(std::min<DWORD>(a, 0xFFFF), std::min<DWORD>(b, 0xFFFF));
    }
    case EM_SETSEL:
      s->model.set_sel(static_cast<long>(static_cast<LONG_PTR>(wp)), static_cast<long>(lp));
      scroll_to_caret(h, s);
      peer_sync_selection(h, s->peer, s->model.anchor, s->model.caret);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case EM_REPLACESEL:
      // Goes straight to the model, past the limit, digits-only and read-only checks in type.
      s->model.replace(text_arg(lp));
      s->modified = true;
      changed(h, s, true);
      return 0;
    case EM_LIMITTEXT:
      s->model.limit = wp ? static_cast<size_t>(wp) : 0x7FFFFFFE;
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(s->model.limit);
    case EM_SETREADONLY: {
      DWORD style = style_of(h);
      SetWindowLongW(h, GWL_STYLE, static_cast<LONG>(wp ? style | ES_READONLY : style & ~ES_READONLY));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    }
    case EM_GETMODIFY:
      return s->modified;
    case EM_SETMODIFY:
      s->modified = wp != 0;
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(s->model.line_starts().size());
    case EM_LINEINDEX: {
      auto starts = s->model.line_starts();
      size_t line = static_cast<LONG_PTR>(wp) < 0 ? s->model.line_of(s->model.caret) : wp;
      return line < starts.size() ? static_cast<LRESULT>(starts[line]) : -1;
    }
    case EM_LINEFROMCHAR: {
      size_t pos = static_cast<LONG_PTR>(wp) < 0 ? s->model.caret : wp;
      return static_cast<LRESULT>(s->model.line_of(std::min(pos, s->model.text.size())));
    }
    case EM_LINELENGTH: {
      size_t pos = static_cast<LONG_PTR>(wp) < 0 ? s->model.caret : wp;
      return static_cast<LRESULT>(s->model.line_length(s->model.line_of(std::min(pos, s->model.text.size()))));
    }
    case EM_GETLINE: {
      // The buffer's first character holds its size; no terminator is written.
      auto* out = reinterpret_cast<char16_t*>(lp);
      if (!out) return 0;
      // Read before the copy overwrites it.
      size_t room = static_cast<uint16_t>(out[0]);
      auto starts = s->model.line_starts();
      if (wp >= starts.size()) return 0;
      size_t n = std::min(room, s->model.line_length(wp));
      s->model.text.copy(out, n, starts[wp]);
      return static_cast<LRESULT>(n);
    }
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(multiline(h) ? s->first_line : s->first_char);
    case EM_SCROLLCARET:
      scroll_to_caret(h, s);
      peer_sync_selection(h, s->peer, s->model.anchor, s->model.caret);
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case platform::PLATFORM_WM_PEER_NOTIFY:
      if (wp == kPeerText) {
        s->model.text = text_arg(lp);
        s->model.anchor = s->model.caret = s->model.text.size();
        s->modified = true;
        changed(h, s, true, true);
      }
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(h);
      return 0;
    case WM_MOUSEWHEEL:
    case WM_VSCROLL: {
      if (!multiline(h)) return 0;
      long lines = static_cast<long>(s->model.line_starts().size());
      // Turning the wheel forward gives a positive delta and must lower the line number: 120
      // becomes -3.
      long step = msg == WM_MOUSEWHEEL ? -GET_WHEEL_DELTA_WPARAM(wp) / WHEEL_DELTA * 3
                  : LOWORD(wp) == 0 /* SB_LINEUP */ ? -1
                  : LOWORD(wp) == 1 /* SB_LINEDOWN */ ? 1
                  : LOWORD(wp) == 2 /* SB_PAGEUP */ ? -10
                  : LOWORD(wp) == 3 /* SB_PAGEDOWN */ ? 10
                                                      : 0;
      long top = std::clamp<long>(static_cast<long>(s->first_line) + step, 0, std::max(0L, lines - 1));
      s->first_line = static_cast<size_t>(top);
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    }
    case WM_SETFOCUS:
      s->focused = true;
      InvalidateRect(h, nullptr, TRUE);
      notify_parent(h, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      s->focused = false;
      InvalidateRect(h, nullptr, TRUE);
      notify_parent(h, EN_KILLFOCUS);
      return 0;
    case WM_ENABLE:
      // paint picks its colours by the enabled state.
      InvalidateRect(h, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

}  // namespace platform::controls
