// The list view in report mode: columns with header texts and widths, rows
// of cells, one selection.
#include <algorithm>
#include <vector>

#include <platform/commctrl.h>

#include "controls/control_common.h"
#include "controls/list_rows.h"
#include "backend/backend.h"
#include "controls/peer_protocol.h"
#include "user/describe.h"

namespace platform::controls {
namespace {

// Painting steps by this height, and both the page size and the click test divide by it, so all
// three must use the same value.
constexpr int kRowHeight = kLineHeight + 4;

// The messages keep width at 0 or more and reduce fmt to its two low bits, which paint compares as
// a plain alignment value.
struct Column {
  std::u16string text;
  int width = 0;
  int fmt = LVCFMT_LEFT;
};
// An item may hold fewer cells than there are columns. Code that reads a cell checks the size
// first and takes a missing one as empty.
struct Item {
  std::vector<std::u16string> cells;  // cell 0 is the item's own text
  LPARAM param = 0;
  UINT state = 0;
};

// top is the index of the first painted row. ex_style holds the LVS_EX_ bits, which are kept apart
// from the window's own style.
struct ListViewState : ControlState {
  std::vector<Column> columns;
  std::vector<Item> items;
  int top = 0;
  DWORD ex_style = 0;
  bool focused = false;
};

// Gives 0 outside report mode or under LVS_NOCOLUMNHEADER, so rows then start at the top edge.
// Painting, page size and click test share this value and stay aligned.
int header_height(HWND h) {
  return (style_of(h) & LVS_TYPEMASK) == LVS_REPORT && !(style_of(h) & LVS_NOCOLUMNHEADER)
             ? kHeaderHeight
             : 0;
}

// Counts whole rows: room for three and a half gives 3. The floor of 1 keeps a window smaller than
// its header from producing a zero or negative page.
int rows_per_page(HWND h) {
  RECT r;
  GetClientRect(h, &r);
  return std::max<int>(1, (r.bottom - r.top - header_height(h)) / kRowHeight);
}

// Called once the rows or columns hold their new content, because the peer reads them back on
// kPeerRowsChanged. top is clamped first, since a deletion can leave it past the last row.
void changed(HWND h, ListViewState* s) {
  s->top = clamp_top(s->top, static_cast<int>(s->items.size()), rows_per_page(h));
  InvalidateRect(h, nullptr, TRUE);
  peer_sync_state(h, s->peer, kPeerRowsChanged);
}

// The comparison is unsigned, so a negative index that was cast to WPARAM becomes huge and is
// refused as well.
bool valid(const ListViewState* s, WPARAM i) { return i < s->items.size(); }

// Changes item i's state, telling the parent when it really changed.
void change_state(HWND h, ListViewState* s, size_t i, UINT state) {
  Item& it = s->items[i];
  if (it.state == state) return;
  NMLISTVIEW nm{};
  nm.hdr.hwndFrom = h;
  nm.hdr.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID(h));
  nm.hdr.code = LVN_ITEMCHANGED;
  nm.iItem = static_cast<int>(i);
  nm.uOldState = it.state;
  nm.uNewState = state;
  nm.uChanged = LVIF_STATE;
  nm.lParam = it.param;
  // Stored before the parent is told, so a parent that asks for the state while handling the
  // notification gets the new one, and setting that same state again stops at the equality check.
  it.state = state;
  if (HWND parent = GetParent(h))
    SendMessageW(parent, WM_NOTIFY, nm.hdr.idFrom, reinterpret_cast<LPARAM>(&nm));
}

LRESULT copy_out(const std::u16string& t, LPWSTR out, int max) {
  // max is tested while still signed; a negative size cast to WPARAM would look like an enormous
  // buffer.
  if (!out || max <= 0) return 0;
  return copy_text(t, static_cast<WPARAM>(max), reinterpret_cast<LPARAM>(out));
}

// Fills any gap with empty cells: setting cell 3 of an item that has one cell makes four, with 1
// and 2 empty.
void set_cell(Item& item, size_t sub, const std::u16string& t) {
  if (item.cells.size() <= sub) item.cells.resize(sub + 1);
  item.cells[sub] = t;
}

// Index -1 addresses every row. Just the bits in mask change: a row that is selected and focused
// (3), given mask LVIS_SELECTED (2) and state 0, ends up focused (1).
void set_state(HWND h, ListViewState* s, int index, UINT state, UINT mask) {
  bool single = style_of(h) & LVS_SINGLESEL;
  for (size_t i = 0; i < s->items.size(); ++i) {
    UINT now = s->items[i].state;
    if (index != -1 && static_cast<int>(i) != index) {
      // Under LVS_SINGLESEL, selecting one row takes the selected bit from the others. Other
      // changes to a single row leave the rest untouched.
      if (single && (mask & LVIS_SELECTED) && (state & LVIS_SELECTED))
        change_state(h, s, i, now & ~LVIS_SELECTED);
      continue;
    }
    change_state(h, s, i, (now & ~mask) | (state & mask));
  }
  InvalidateRect(h, nullptr, TRUE);
}

// Returns the lowest selected row when several are selected, and -1 when there is none; the arrow
// keys start from it.
int selected_row(const ListViewState* s) {
  for (size_t i = 0; i < s->items.size(); ++i)
    if (s->items[i].state & LVIS_SELECTED) return static_cast<int>(i);
  return -1;
}

// The user's selection of one row.
void user_select(HWND h, ListViewState* s, int index) {
  // -1 is accepted and clears the selection, because no row equals it in the loop below. Other
  // values out of range change nothing.
  if (index < -1 || index >= static_cast<int>(s->items.size())) return;
  // The other rows lose their bits first, so the parent hears of the old selection going before
  // the new one arrives, whichever row is higher.
  for (size_t i = 0; i < s->items.size(); ++i)
    if (static_cast<int>(i) != index)
      change_state(h, s, i, s->items[i].state & ~(LVIS_SELECTED | LVIS_FOCUSED));
  if (index >= 0) {
    change_state(h, s, static_cast<size_t>(index),
                 s->items[index].state | LVIS_SELECTED | LVIS_FOCUSED);
    s->top = top_showing(s->top, index, rows_per_page(h));
  }
  InvalidateRect(h, nullptr, TRUE);
  peer_sync_state(h, s->peer, index);
}

void paint(HWND h, ListViewState* s) {
  PaintPass pass(h, s->font);
  HDC dc = pass.dc();
  const RECT& r = pass.client();
  fill(dc, r, COLOR_WINDOW);
  int head = header_height(h);
  // Without the focus the selection is kept but not shown, unless LVS_SHOWSELALWAYS is set.
  bool show_selection = s->focused || (style_of(h) & LVS_SHOWSELALWAYS);
  int x = r.left;
  if (head) {
    for (const Column& c : s->columns) {
      RECT cell{x, r.top, x + c.width, r.top + head};
      fill(dc, cell, COLOR_BTNFACE);
      frame(dc, cell, COLOR_BTNSHADOW);
      RECT t{cell.left + 6, cell.top, cell.right - 4, cell.bottom};
      text(dc, c.text, t, DT_LEFT | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
           COLOR_BTNTEXT);
      x += c.width;
    }
    // Columns may end short of the right edge; the rest of the header strip is filled so that the
    // bar spans the window.
    if (x < r.right) {
      RECT rest{x, r.top, r.right, r.top + head};
      fill(dc, rest, COLOR_BTNFACE);
    }
  }
  int y = r.top + head;
  // The test is on the row's top edge, so a last row that fits only in part is still drawn
  // although rows_per_page does not count it.
  for (int i = s->top; i < static_cast<int>(s->items.size()) && y < r.bottom; ++i) {
    const Item& item = s->items[i];
    bool selected = show_selection && (item.state & LVIS_SELECTED);
    x = r.left;
    // With no columns a row is still painted as one cell, as wide as the client area, showing the
    // item's own text.
    for (size_t c = 0; c < std::max<size_t>(s->columns.size(), 1); ++c) {
      int width = s->columns.empty() ? r.right - r.left : s->columns[c].width;
      RECT cell{x, y, x + width, y + kRowHeight};
      // The highlight covers the first cell alone unless LVS_EX_FULLROWSELECT extends it across
      // the row.
      bool highlight = selected && (c == 0 || (s->ex_style & LVS_EX_FULLROWSELECT));
      if (highlight) fill(dc, cell, COLOR_HIGHLIGHT);
      if (c < item.cells.size()) {
        RECT t{cell.left + 6, cell.top, cell.right - 4, cell.bottom};
        UINT align = s->columns.empty() ? 0 : s->columns[c].fmt == LVCFMT_RIGHT ? DT_RIGHT
                                        : s->columns[c].fmt == LVCFMT_CENTER    ? DT_CENTER
                                                                                : DT_LEFT;
        text(dc, item.cells[c], t,
             align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS,
             highlight ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
      }
      // Drawn after the highlight and the text, so the grid line stays visible on a selected row.
      if (s->ex_style & LVS_EX_GRIDLINES) frame(dc, cell, COLOR_BTNFACE);
      x += width;
    }
    y += kRowHeight;
  }
}

constexpr ControlClass<ListViewState> kListView{WC_LISTVIEWW, paint};

}  // namespace

LRESULT CALLBACK listview_proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  LRESULT answer;
  // Must run before the switch: a null state means the message has already been answered and s may
  // not be used.
  auto* s = begin_message(kListView, h, msg, wp, lp, &answer);
  if (!s) return answer;
  switch (msg) {
    case WM_GETDLGCODE:
      return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case LVM_INSERTCOLUMNW: {
      auto* col = reinterpret_cast<const LVCOLUMNW*>(lp);
      if (!col) return -1;
      Column c;
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
      // Drops the other format flags, so that paint's equality tests for right and centre still
      // match when a caller sets more bits.
      if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
      // A position past the end appends: 9 with two columns becomes 2, which is also the answer.
      // Inserting at 0 moves no cells, so the item's own text stays in cell 0.
      size_t at = std::min<size_t>(wp, s->columns.size());
      s->columns.insert(s->columns.begin() + static_cast<std::ptrdiff_t>(at), std::move(c));
      // Cells of the columns after it move along.
      if (at > 0)
        for (Item& it : s->items)
          if (it.cells.size() > at) it.cells.insert(it.cells.begin() + static_cast<std::ptrdiff_t>(at), u"");
      changed(h, s);
      return static_cast<LRESULT>(at);
    }
    case LVM_DELETECOLUMN:
      if (wp >= s->columns.size()) return FALSE;
      s->columns.erase(s->columns.begin() + static_cast<std::ptrdiff_t>(wp));
      // The cells close up along with the columns: deleting column 1 turns A, B, C into A, C.
      // Items too short to have that cell are left alone.
      for (Item& it : s->items)
        if (it.cells.size() > wp) it.cells.erase(it.cells.begin() + static_cast<std::ptrdiff_t>(wp));
      changed(h, s);
      return TRUE;
    case LVM_GETCOLUMNW: {
      auto* col = reinterpret_cast<LVCOLUMNW*>(lp);
      if (!col || wp >= s->columns.size()) return FALSE;
      const Column& c = s->columns[wp];
      if (col->mask & LVCF_WIDTH) col->cx = c.width;
      if (col->mask & LVCF_FMT) col->fmt = c.fmt;
      if (col->mask & LVCF_SUBITEM) col->iSubItem = static_cast<int>(wp);
      // A null or zero-sized buffer gets no text, and the message still answers TRUE for the other
      // fields.
      if (col->mask & LVCF_TEXT) copy_out(c.text, col->pszText, col->cchTextMax);
      return TRUE;
    }
    case LVM_SETCOLUMNW: {
      auto* col = reinterpret_cast<const LVCOLUMNW*>(lp);
      if (!col || wp >= s->columns.size()) return FALSE;
      Column& c = s->columns[wp];
      // A null text pointer keeps the old header text, unlike the item messages, where it empties
      // the cell.
      if ((col->mask & LVCF_TEXT) && col->pszText) c.text = col->pszText;
      if (col->mask & LVCF_WIDTH) c.width = std::max(0, col->cx);
      if (col->mask & LVCF_FMT) c.fmt = col->fmt & 3;
      changed(h, s);
      return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
      return wp < s->columns.size() ? s->columns[wp].width : 0;
    case LVM_SETCOLUMNWIDTH:
      if (wp >= s->columns.size()) return FALSE;
      // The width is the signed low word: 0xFFFB reads as -5 and is stored as 0.
      s->columns[wp].width = std::max(0, static_cast<int>(static_cast<short>(LOWORD(lp))));
      changed(h, s);
      return TRUE;
    case LVM_INSERTITEMW: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      // A new row is always made through its own text, so a sub-item is refused here; further
      // cells are set afterwards.
      if (!in || in->iSubItem != 0 || in->iItem < 0) return -1;
      Item it;
      it.cells.resize(1);
      if ((in->mask & LVIF_TEXT) && in->pszText) it.cells[0] = in->pszText;
      if (in->mask & LVIF_PARAM) it.param = in->lParam;
      // The starting state is written directly, without LVN_ITEMCHANGED, and takes just the bits
      // named in stateMask.
      if (in->mask & LVIF_STATE) it.state = in->state & in->stateMask;
      // An index past the end appends: 100 with three rows becomes 3. The answer tells the caller
      // where the row really went.
      size_t at = std::min<size_t>(static_cast<size_t>(in->iItem), s->items.size());
      s->items.insert(s->items.begin() + static_cast<std::ptrdiff_t>(at), std::move(it));
      changed(h, s);
      return static_cast<LRESULT>(at);
    }
    case LVM_SETITEMW: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      if (!in || in->iItem < 0 || !valid(s, static_cast<WPARAM>(in->iItem)) || in->iSubItem < 0)
        return FALSE;
      // Cell 0 can be set even when there are no columns; a higher cell needs its column to exist.
      if (in->iSubItem > 0 && static_cast<size_t>(in->iSubItem) >= s->columns.size()) return FALSE;
      Item& it = s->items[in->iItem];
      if ((in->mask & LVIF_TEXT)) set_cell(it, in->iSubItem, in->pszText ? in->pszText : u"");
      // The param belongs to the whole row, so it is ignored when the message addresses a
      // sub-item.
      if (in->mask & LVIF_PARAM && in->iSubItem == 0) it.param = in->lParam;
      if (in->mask & LVIF_STATE)
        change_state(h, s, static_cast<size_t>(in->iItem),
                     (it.state & ~in->stateMask) | (in->state & in->stateMask));
      changed(h, s);
      return TRUE;
    }
    case LVM_SETITEMTEXTW: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      if (!in || !valid(s, wp) || in->iSubItem < 0) return FALSE;
      if (in->iSubItem > 0 && static_cast<size_t>(in->iSubItem) >= s->columns.size()) return FALSE;
      set_cell(s->items[wp], in->iSubItem, in->pszText ? in->pszText : u"");
      changed(h, s);
      return TRUE;
    }
    case LVM_GETITEMTEXTW: {
      auto* in = reinterpret_cast<LVITEMW*>(lp);
      if (!in || !valid(s, wp) || in->iSubItem < 0) return 0;
      const Item& it = s->items[wp];
      size_t sub = static_cast<size_t>(in->iSubItem);
      return copy_out(sub < it.cells.size() ? it.cells[sub] : u"", in->pszText, in->cchTextMax);
    }
    case LVM_GETITEMW: {
      auto* in = reinterpret_cast<LVITEMW*>(lp);
      if (!in || in->iItem < 0 || !valid(s, static_cast<WPARAM>(in->iItem)) || in->iSubItem < 0)
        return FALSE;
      const Item& it = s->items[in->iItem];
      size_t sub = static_cast<size_t>(in->iSubItem);
      if (in->mask & LVIF_TEXT)
        copy_out(sub < it.cells.size() ? it.cells[sub] : u"", in->pszText, in->cchTextMax);
      if (in->mask & LVIF_PARAM) in->lParam = it.param;
      if (in->mask & LVIF_STATE) in->state = it.state & in->stateMask;
      return TRUE;
    }
    case LVM_GETITEMCOUNT:
      return static_cast<LRESULT>(s->items.size());
    case LVM_DELETEITEM:
      if (!valid(s, wp)) return FALSE;
      s->items.erase(s->items.begin() + static_cast<std::ptrdiff_t>(wp));
      changed(h, s);
      return TRUE;
    case LVM_DELETEALLITEMS:
      s->items.clear();
      s->top = 0;
      changed(h, s);
      return TRUE;
    case LVM_SETITEMSTATE: {
      auto* in = reinterpret_cast<const LVITEMW*>(lp);
      int index = static_cast<int>(static_cast<LONG_PTR>(wp));
      // -1 means every row and has to be let through before valid(), which would refuse it.
      if (!in || (index != -1 && !valid(s, wp))) return FALSE;
      set_state(h, s, index, in->state, in->stateMask);
      return TRUE;
    }
    case LVM_GETITEMSTATE:
      // lp is the mask of wanted bits. A row that does not exist gives 0, the same answer as a row
      // with none of them set.
      return valid(s, wp) ? static_cast<LRESULT>(s->items[wp].state & static_cast<UINT>(lp)) : 0;
    case LVM_GETSELECTEDCOUNT:
      return std::count_if(s->items.begin(), s->items.end(),
                           [](const Item& it) { return (it.state & LVIS_SELECTED) != 0; });
    case LVM_GETNEXTITEM: {
      int start = static_cast<int>(static_cast<LONG_PTR>(wp));
      UINT want = LOWORD(lp) & (LVNI_SELECTED | LVNI_FOCUSED);
      // The search begins after the given row, so -1 starts at row 0 and feeding each answer back
      // walks through the matches. With rows 2 and 5 selected, -1 gives 2, 2 gives 5, and 5 gives
      // -1. With neither flag wanted, the next row matches as it is.
      for (int i = std::max(start + 1, 0); i < static_cast<int>(s->items.size()); ++i) {
        UINT st = s->items[i].state;
        if ((!(want & LVNI_SELECTED) || (st & LVIS_SELECTED)) &&
            (!(want & LVNI_FOCUSED) || (st & LVIS_FOCUSED)))
          return i;
      }
      return -1;
    }
    case LVM_ENSUREVISIBLE:
      if (!valid(s, wp)) return FALSE;
      s->top = top_showing(s->top, static_cast<int>(wp), rows_per_page(h));
      InvalidateRect(h, nullptr, TRUE);
      return TRUE;
    case LVM_GETTOPINDEX:
      return s->top;
    case LVM_GETCOUNTPERPAGE:
      return rows_per_page(h);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
      DWORD old = s->ex_style;
      // A zero mask replaces the whole extended style, otherwise the bits outside the mask
      // survive: 0x21 with mask 0x20 and value 0 becomes 0x01.
      DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
      s->ex_style = (s->ex_style & ~mask) | (static_cast<DWORD>(lp) & mask);
      InvalidateRect(h, nullptr, TRUE);
      return old;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
      return s->ex_style;
    case platform::PLATFORM_WM_PEER_NOTIFY:
      // Takes the same path as a click, so the parent gets the same notifications. Activating a
      // row counts as selecting it, and user_select ignores a row out of range.
      if (wp == kPeerSelect || wp == kPeerActivate) user_select(h, s, static_cast<int>(lp));
      return 0;
    case WM_LBUTTONDOWN: {
      SetFocus(h);
      int y = GET_Y_LPARAM(lp) - header_height(h);
      // Needed because integer division rounds toward zero: a click just above the rows would
      // otherwise give 0 and select the top row.
      if (y < 0) return 0;
      int i = s->top + y / kRowHeight;
      // A click below the last row takes the focus but keeps the selection.
      if (i < static_cast<int>(s->items.size())) user_select(h, s, i);
      return 0;
    }
    case WM_MOUSEWHEEL:
      s->top = wheel_top(s->top, wp, static_cast<int>(s->items.size()), rows_per_page(h));
      InvalidateRect(h, nullptr, TRUE);
      return 0;
    case WM_KEYDOWN: {
      int n = static_cast<int>(s->items.size());
      // Without rows there is nothing to select, and the limit n - 1 below would be -1.
      if (n == 0) return 0;
      // With no selection i is -1, so Up and Down both land on row 0. At either end the same row
      // is selected again, which sends no new notification.
      int i = selected_row(s);
      if (wp == VK_UP) i = std::max(0, i - 1);
      else if (wp == VK_DOWN) i = std::min(n - 1, i + 1);
      else if (wp == VK_HOME) i = 0;
      else if (wp == VK_END) i = n - 1;
      else return 0;
      user_select(h, s, i);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      // paint reads this flag to decide whether the selection shows, hence the repaint.
      s->focused = msg == WM_SETFOCUS;
      InvalidateRect(h, nullptr, TRUE);
      return 0;
  }
  return DefWindowProcW(h, msg, wp, lp);
}

void describe_listview(HWND h, user::ControlFacts& facts) {
  auto* s = state<ListViewState>(h);
  if (!s) return;
  // One row per item, its cells separated by a tab.
  for (const Item& it : s->items) {
    std::u16string row;
    // Follows the columns rather than the stored cells, so missing cells still leave their tabs:
    // one cell A under three columns gives A and two tabs.
    for (size_t c = 0; c < std::max<size_t>(s->columns.size(), 1); ++c) {
      if (c) row += u'\t';
      if (c < it.cells.size()) row += it.cells[c];
    }
    facts.rows.push_back(std::move(row));
  }
}

}  // namespace platform::controls
