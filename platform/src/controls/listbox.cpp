// List boxes with one selection: rows of text with item data, sorted or in
// the order of adding.
#include <algorithm>
#include <vector>

#include "controls/control_common.h"
#include "controls/list_rows.h"
#include "backend/backend.h"
#include "controls/peer_protocol.h"
#include "user/describe.h"

namespace platform::controls {
namespace {

struct Row {
  std::u16string text;
  LPARAM data = 0;
};

struct ListBoxState : ControlState {
  std::vector<Row> rows;
  // -1 means no row is selected; otherwise it is an index into rows and must be shifted whenever a
  // row is put in or taken out before it.
  int current = -1;
  int top = 0;
  bool focused = false;
};

// Counts whole rows, less the one-pixel border above and below that paint also leaves. The minimum
// of 1 matters to top_showing, which with a page of 0 could answer one row past the wanted one.
int visible_rows(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max<int>(1, (r.bottom - r.top - 2) / kLineHeight);
}

void ensure_visible(HWND h, ListBoxState* s, int index) {
  // No selection must not reach top_showing, which would return -1 as the top row.
  if (index < 0) return;
  s->top = top_showing(s->top, index, visible_rows(h));
}

// Callers that shift the selection do so first, since this step only catches an index past the
// end. Clamping fills the view after a deletion: 6 rows left, a page of 4 and top 6 give top 2.
// LBS_NOREDRAW holds back the repaint, but the peer is still told.
void rows_changed(HWND h, ListBoxState* s) {
  if (s->current >= static_cast<int>(s->rows.size())) s->current = -1;
  s->top = clamp_top(s->top, static_cast<int>(s->rows.size()), visible_rows(h));
  if (!(style_of(h) & LBS_NOREDRAW)) InvalidateRect(h, nullptr, TRUE);
  peer_sync_state(h, s->peer, kPeerRowsChanged);
}

// Ignores case for a to z only, by comparing upper-case values, so "apple" comes before "Banana".
// Other characters compare by code value.
bool less_text(const std::u16string& a, const std::u16string& b) {
  auto fold = [](char16_t c) { return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - 32) : c; };
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [&](char16_t x, char16_t y) { return fold(x) < fold(y); });
}

// Folds case like less_text. With prefix, a has to begin with b, so "ma" fits "Martin", and an
// empty b fits every row; without it the lengths must be equal.
bool same_text(const std::u16string& a, const std::u16string& b, bool prefix) {
  if (prefix ? b.size() > a.size() : a.size() != b.size()) return false;
  for (size_t i = 0; i < b.size(); ++i) {
    char16_t x = a[i], y = b[i];
    if (x >= u'a' && x <= u'z') x -= 32;
    if (y >= u'a' && y <= u'z') y -= 32;
    if (x != y) return false;
  }
  return true;
}

// The start row is tried last: with 5 rows and start 2 the order is 3, 4, 0, 1, 2. A start of -1
// or out of range begins at row 0. With no rows the loop does not run, so % n cannot divide by 0.
LRESULT find(const ListBoxState* s, WPARAM start, const std::u16string& what, bool exact) {
  int n = static_cast<int>(s->rows.size());
  int from = static_cast<int>(static_cast<LONG_PTR>(start));
  if (from < -1 || from >= n) from = -1;
  for (int step = 1; step <= n; ++step) {
    int i = (from + step) % n;
    if (same_text(s->rows[i].text, what, !exact)) return i;
  }
  return LB_ERR;
}

// The user's selection: notifications only then, as Win32 does.
void user_select(HWND h, ListBoxState* s, int index) {
  if (index < 0 || index >= static_cast<int>(s->rows.size())) return;
  bool moved = index != s->current;
  s->current = index;
  ensure_visible(h, s, index);
  InvalidateRect(h, nullptr, TRUE);
  if (moved && (style_of(h) & LBS_NOTIFY)) notify_parent(h, LBN_SELCHANGE);
}

void paint(HWND h, ListBoxState* s) {
  PaintPass pass(h, s->font);
  HDC dc = pass.dc();
  const RECT& r = pass.client();
  FillRect(dc, &r, parent_brush(h, dc, WM_CTLCOLORLISTBOX, COLOR_WINDOW));
  DWORD style = style_of(h);
  RECT area = r;
  InflateRect(&area, -1, -1);
  bool bar = (style & WS_VSCROLL) &&
             (static_cast<int>(s->rows.size()) > visible_rows(h) || (style & LBS_DISABLENOSCROLL));
  if (bar) area.right -= kScrollBar;
  int y = area.top;
  for (int i = s->top; i < static_cast<int>(s->rows.size()) && y < area.bottom; ++i) {
    RECT row{area.left, y, area.right, y + kLineHeight};
    bool selected = i == s->current;
    if (selected) fill(dc, row, COLOR_HIGHLIGHT);
    RECT t = row;
    t.left += 2;
    text(dc, s->rows[i].text, t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_VCENTER,
         selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    if (selected && s->focused) frame(dc, row, COLOR_GRAYTEXT);
    y += kLineHeight;
  }
  if (bar) {
    RECT b{area.right, area.top, area.right + kScrollBar, area.bottom};
    scroll_trough(dc, b);
    int n = static_cast<int>(s->rows.size());
    if (n > 0) {
      int track = b.bottom - b.top;
      // The thumb covers the visible share of the track: 20 rows, top 5, 10 visible and a track of
      // 100 give 25 to 75. The min stops it at the track's end when fewer rows than a page are
      // left.
      RECT thumb{b.left + 2, b.top + track * s->top / n, b.right - 2,
                 b.top + track * std::min(n, s->top + visible_rows(h)) / n};
      fill(dc, thumb, COLOR_BTNSHADOW);
    }
  }
  edge_frame(h, dc, r);
}

// WPARAM is unsigned, so an index of -1 becomes huge and fails this one test.
bool valid(const ListBoxState* s, WPARAM index) { return index < s->rows.size(); }

constexpr ControlClass<ListBoxState> kListBox{u"ListBox", paint};

}  // namespace

LRESULT CALLBACK listbox_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer;
  auto* s = begin_message(kListBox, h, msg, wp, lp, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LB_ADDSTRING:
    case LB_INSERTSTRING: {
      Row row{text_arg(lp), 0};
      size_t at = s->rows.size();
      if (msg == LB_ADDSTRING && (style_of(h) & LBS_SORT)) {
        // upper_bound puts a row after those equal to it, so equal texts keep the order of adding.
        // It needs rows that are already in order.
        at = static_cast<size_t>(std::upper_bound(s->rows.begin(), s->rows.end(), row,
                                                  [](const Row& a, const Row& b) {
                                                    return less_text(a.text, b.text);
                                                  }) -
                                 s->rows.begin());
      } else if (msg == LB_INSERTSTRING && static_cast<LONG_PTR>(wp) != -1) {
        // An index equal to the count is allowed and appends, as -1 does.
        if (wp > s->rows.size()) return LB_ERR;
        at = wp;
      }
      s->rows.insert(s->rows.begin() + static_cast<std::ptrdiff_t>(at), std::move(row));
      // A row put in at or before the selected one pushes it down: with row 3 selected, inserting
      // at 1 makes it 4. With no selection, -1 stays as it is.
      if (s->current >= static_cast<int>(at)) ++s->current;
      rows_changed(h, s);
      return static_cast<LRESULT>(at);
    }
    case LB_DELETESTRING:
      if (!valid(s, wp)) return LB_ERR;
      s->rows.erase(s->rows.begin() + static_cast<std::ptrdiff_t>(wp));
      // Keeps the selection on the same row: with row 4 selected, deleting 2 makes it 3. Deleting
      // the selected row leaves none.
      if (s->current == static_cast<int>(wp)) s->current = -1;
      else if (s->current > static_cast<int>(wp)) --s->current;
      rows_changed(h, s);
      return static_cast<LRESULT>(s->rows.size());
    case LB_RESETCONTENT:
      s->rows.clear();
      s->current = -1;
      s->top = 0;
      rows_changed(h, s);
      return 0;
    case LB_GETCOUNT:
      return static_cast<LRESULT>(s->rows.size());
    case LB_GETTEXT: {
      if (!valid(s, wp) || !lp) return LB_ERR;
      const std::u16string& t = s->rows[wp].text;
      // The caller's buffer must hold the whole text (LB_GETTEXTLEN + 1).
      t.copy(reinterpret_cast<char16_t*>(lp), t.size());
      reinterpret_cast<char16_t*>(lp)[t.size()] = 0;
      return static_cast<LRESULT>(t.size());
    }
    case LB_GETTEXTLEN:
      return valid(s, wp) ? static_cast<LRESULT>(s->rows[wp].text.size()) : LB_ERR;
    case LB_SETITEMDATA:
      if (!valid(s, wp)) return LB_ERR;
      s->rows[wp].data = lp;
      return TRUE;
    case LB_GETITEMDATA:
      return valid(s, wp) ? s->rows[wp].data : LB_ERR;
    case LB_SETCURSEL:
      // Also the way to clear the selection, with -1; LB_ERR is returned then too.
      if (!valid(s, wp)) {
        s->current = -1;
        InvalidateRect(h, nullptr, TRUE);
        peer_sync_state(h, s->peer, -1);
        return LB_ERR;
      }
      s->current = static_cast<int>(wp);
      ensure_visible(h, s, s->current);
      InvalidateRect(h, nullptr, TRUE);
      peer_sync_state(h, s->peer, s->current);
      return s->current;
    case LB_GETCURSEL:
      return s->current;
    case LB_GETSEL:
      return valid(s, wp) ? (static_cast<int>(wp) == s->current ? 1 : 0) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
      return find(s, wp, text_arg(lp), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
      LRESULT i = find(s, wp, text_arg(lp), false);
      // Goes through LB_SETCURSEL to get its scrolling, repaint and peer update; the parent gets
      // no LBN_SELCHANGE.
      if (i != LB_ERR) SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(i), 0);
      return i;
    }
    case LB_GETTOPINDEX:
      return s->top;
    case LB_SETTOPINDEX:
      if (!valid(s, wp)) return LB_ERR;
      s->top = static_cast<int>(wp);
      rows_changed(h, s);
      return 0;
    case LB_GETITEMHEIGHT:
      return kLineHeight;
    case platform::PLATFORM_WM_PEER_NOTIFY:
      if (wp == kPeerSelect) user_select(h, s, static_cast<int>(lp));
      if (wp == kPeerActivate) {
        // Selects first, so that a parent handling LBN_DBLCLK finds the row with LB_GETCURSEL.
        user_select(h, s, static_cast<int>(lp));
        if (style_of(h) & LBS_NOTIFY) notify_parent(h, LBN_DBLCLK);
      }
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      SetFocus(h);
      // The 1 taken off is the border above the first row. A click below the last row leaves the
      // selection alone.
      int i = s->top + (GET_Y_LPARAM(lp) - 1) / kLineHeight;
      if (i >= static_cast<int>(s->rows.size())) return 0;
      user_select(h, s, i);
      if (msg == WM_LBUTTONDBLCLK && (style_of(h) & LBS_NOTIFY)) notify_parent(h, LBN_DBLCLK);
      return 0;
    }
    case WM_MOUSEWHEEL:
      s->top = wheel_top(s->top, wp, static_cast<int>(s->rows.size()), visible_rows(h));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: {
      int n = static_cast<int>(s->rows.size());
      if (n == 0) return 0;
      int i = s->current;
      switch (wp) {
        // With no selection i is -1, and both Up and Down land on row 0.
        case VK_UP: i = std::max(0, i - 1); break;
        case VK_DOWN: i = std::min(n - 1, i + 1); break;
        case VK_HOME: i = 0; break;
        case VK_END: i = n - 1; break;
        case VK_PRIOR: i = std::max(0, i - visible_rows(h)); break;
        // The inner max counts a page down from row 0, not -1, when nothing is selected.
        case VK_NEXT: i = std::min(n - 1, std::max(i, 0) + visible_rows(h)); break;
        default: return 0;
      }
      user_select(h, s, i);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      s->focused = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      if (style_of(h) & LBS_NOTIFY) notify_parent(h, s->focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
      return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

// Adds the row texts in list order; a window without list box state adds nothing.
void describe_listbox(HWND h, user::ControlFacts& facts) {
  if (auto* s = state<ListBoxState>(h))
    for (const Row& r : s->rows) facts.rows.push_back(r.text);
}

}  // namespace platform::controls
