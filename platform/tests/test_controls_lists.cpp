/*
 * Tests list boxes and list views the way a program uses them, by sending messages to real child
 * windows of a common parent. Results are read back through further messages, the window dump,
 * drawn pixels, or the notifications that reach the parent. The last test leaves windows out and
 * checks the scrolling arithmetic alone.
 */
#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/gdi.h>

#include "controls/list_rows.h"
#include "user/describe.h"
#include "user_test_support.h"

namespace {

class ListTest : public user_test::UserTest {
 protected:
  // The common controls are initialised before a test can call child(), which creates list views
  // by class name.
  void SetUp() override {
    UserTest::SetUp();
    INITCOMMONCONTROLSEX icc{sizeof icc, 0x2EFF};
    ASSERT_TRUE(InitCommonControlsEx(&icc));
    parent_ = make_window();
  }
  // For a child window the menu argument carries the control id. It comes back in the low word of
  // WM_COMMAND and in idFrom of a WM_NOTIFY, which is how the tests recognise the sender.
  HWND child(LPCWSTR cls, DWORD style, int id) {
    HWND h = CreateWindowExW(0, cls, u"", WS_CHILD | WS_VISIBLE | style, 0, 0, 300, 200, parent_,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    EXPECT_NE(h, nullptr);
    return h;
  }
  HWND parent_ = nullptr;
};

LRESULT add(HWND list, const char16_t* text) {
  return SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
}

std::u16string item_text(HWND list, WPARAM i) {
  // LB_GETTEXT is told no buffer size, so item texts must stay under 64 characters. The zeroed
  // buffer makes a failed read come back empty.
  WCHAR buf[64] = {};
  SendMessageW(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buf));
  return buf;
}

}  // namespace

TEST_F(ListTest, UnsortedListBoxKeepsTheOrderOfAdding) {
  HWND list = child(u"ListBox", LBS_NOTIFY | WS_BORDER | WS_VSCROLL, 202);
  EXPECT_EQ(add(list, u"800 x 600"), 0);
  EXPECT_EQ(add(list, u"640 x 480"), 1);
  EXPECT_EQ(add(list, u"1024 x 768"), 2);
  // The data is attached to row 1 after all rows are in, and the failed calls further down must
  // not disturb it.
  EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 1, 17), TRUE);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(item_text(list, 1), u"640 x 480");
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 17);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 0, 0), 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
  // Bad indices fail; nothing is written.
  WCHAR buf[4] = {u'k', 0};
  EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 3, reinterpret_cast<LPARAM>(buf)), LB_ERR);
  EXPECT_EQ(buf[0], u'k');
  EXPECT_EQ(SendMessageW(list, LB_GETTEXT, 0, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_SETITEMDATA, 3, 1), LB_ERR);
  // A bad index does more than fail: it also clears the selection, so row 0, selected above, is no
  // longer current.
  EXPECT_EQ(SendMessageW(list, LB_SETCURSEL, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
  SendMessageW(list, LB_RESETCONTENT, 0, 0);
  EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(ListTest, SortedListBoxSortsWithoutRegardToCase) {
  HWND list = child(u"ListBox", LBS_SORT, 5);
  add(list, u"beta");
  add(list, u"Alpha");
  // Index 2 is the sorted place behind "Alpha" and "beta", not merely the order of adding.
  EXPECT_EQ(add(list, u"gamma"), 2);
  EXPECT_EQ(item_text(list, 0), u"Alpha");
  // Starting at -1 searches from the first row. "BETA" finds "beta" at row 1, so the comparison
  // ignores case too.
  EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(u"BETA")),
            1);
}

// The user's selection notifies the parent; the program's LB_SETCURSEL does not.
TEST_F(ListTest, ClickSelectsARowAndNotifies) {
  HWND list = child(u"ListBox", LBS_NOTIFY, 202);
  for (auto t : {u"a", u"b", u"c"}) add(list, t);
  user_test::log().only = parent_;
  take_rows();
  // Another row is selected first, so the click on row 1 is a real change of selection.
  SendMessageW(list, LB_SETCURSEL, 2, 0);
  // The height is 1 + 13 + 5 = 19 and has to fall in the second row, as index 1 is expected below.
  // A different row height would need another point.
  platform::input::mouse_button(parent_, {5, 1 + 13 + 5}, platform::input::Button::left, true);
  platform::input::mouse_button(parent_, {5, 1 + 13 + 5}, platform::input::Button::left, false);
  pump();
  EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
  bool selchange = false;
  // Other messages may be logged as well, so one matching entry is enough. The id sits in the low
  // word and the notification code in the high word.
  for (auto& r : take_rows())
    selchange |= r.message == WM_COMMAND && r.wparam == MAKEWPARAM(202, LBN_SELCHANGE) &&
                 r.lparam == reinterpret_cast<LPARAM>(list);
  EXPECT_TRUE(selchange);
}

TEST_F(ListTest, ListViewRowsReadBackInInsertOrder) {
  HWND lv = child(WC_LISTVIEWW, LVS_REPORT | LVS_SHOWSELALWAYS, 1);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH | LVCF_TEXT;
  col.cx = 170;
  col.pszText = const_cast<LPWSTR>(u"Položka");
  EXPECT_EQ(SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col)), 0);
  col.cx = 300;
  col.pszText = const_cast<LPWSTR>(u"Obsah");
  EXPECT_EQ(SendMessageW(lv, LVM_INSERTCOLUMNW, 1, reinterpret_cast<LPARAM>(&col)), 1);
  const char16_t* rows[][2] = {{u"Výrobce", u"Canon"}, {u"Model", u"EOS"}, {u"Clona", u"f/2.8"}};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = 100 + i;  // beyond the count: appended
    item.pszText = const_cast<LPWSTR>(rows[i][0]);
    // The row really used is returned: 0, 1, 2 for the requested 100, 101, 102. The cell text
    // below must be set with this value, not with iItem.
    LRESULT at = SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    EXPECT_EQ(at, i);
    // The row comes from wParam and only the column from the structure, so neither mask nor iItem
    // is filled in.
    LVITEMW sub{};
    sub.iSubItem = 1;
    sub.pszText = const_cast<LPWSTR>(rows[i][1]);
    EXPECT_TRUE(SendMessageW(lv, LVM_SETITEMTEXTW, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(&sub)));
  }
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 3);
  WCHAR buf[32];
  LVITEMW get{};
  get.iSubItem = 1;
  get.pszText = buf;
  get.cchTextMax = 32;
  // The result is the number of characters copied without the terminator: "f/2.8" gives 5.
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMTEXTW, 2, reinterpret_cast<LPARAM>(&get)), 5);
  EXPECT_EQ(std::u16string(buf), u"f/2.8");
  // A buffer of 3 holds two characters.
  get.cchTextMax = 3;
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&get)), 2);
  EXPECT_EQ(std::u16string(buf), u"Ca");
  get.pszText = nullptr;
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&get)), 0);
  // A sub-item beyond the columns cannot be set; an item beyond the rows neither.
  LVITEMW far{};
  // Two columns were inserted, 0 and 1, so 2 is the first index out of range. Likewise row 3 is
  // the first one beyond three rows.
  far.iSubItem = 2;
  far.pszText = const_cast<LPWSTR>(u"x");
  EXPECT_FALSE(SendMessageW(lv, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&far)));
  far.iSubItem = 1;
  EXPECT_FALSE(SendMessageW(lv, LVM_SETITEMTEXTW, 3, reinterpret_cast<LPARAM>(&far)));
  EXPECT_EQ(SendMessageW(lv, LVM_INSERTCOLUMNW, 0, 0), -1);

  // The dump separates cells by a tab. Comparing the positions found proves the row order, which
  // finding the texts alone would not.
  std::string dump = platform::user::describe_windows();
  size_t a = dump.find("row 0: Výrobce\tCanon"), b = dump.find("row 1: Model\tEOS"),
         c = dump.find("row 2: Clona\tf/2.8");
  ASSERT_NE(a, std::string::npos) << dump;
  ASSERT_NE(b, std::string::npos) << dump;
  ASSERT_NE(c, std::string::npos) << dump;
  EXPECT_LT(a, b);
  EXPECT_LT(b, c);

  // Deleting the items leaves the columns in place, as the read of column 1 then confirms.
  EXPECT_TRUE(SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0));
  EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 0);
  LVCOLUMNW read{};
  read.mask = LVCF_WIDTH | LVCF_TEXT;
  read.pszText = buf;
  // On reading, pszText is an output buffer and this is its size. Width and text are returned
  // because the mask asks for them.
  read.cchTextMax = 32;
  EXPECT_TRUE(SendMessageW(lv, LVM_GETCOLUMNW, 1, reinterpret_cast<LPARAM>(&read)));
  EXPECT_EQ(read.cx, 300);
  EXPECT_EQ(std::u16string(buf), u"Obsah");
}

// The header and the rows are drawn: the header in the button face, the
// text dark on the window colour.
TEST_F(ListTest, ListViewDrawsItsHeaderAndRows) {
  HWND lv = child(WC_LISTVIEWW, LVS_REPORT, 1);
  LVCOLUMNW col{};
  col.mask = LVCF_WIDTH | LVCF_TEXT;
  col.cx = 100;
  col.pszText = const_cast<LPWSTR>(u"Head");
  SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&col));
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  // Wide letters put plenty of ink into the sampled area.
  item.pszText = const_cast<LPWSTR>(u"WWWWWWWW");
  SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  ShowWindow(parent_, SW_SHOW);
  // RDW_UPDATENOW paints before the call returns. Without it the pixels could be read before
  // anything was drawn.
  RedrawWindow(lv, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  HDC dc = GetDC(lv);
  EXPECT_EQ(GetPixel(dc, 50, 2), GetSysColor(COLOR_BTNFACE));
  // x = 200 is right of the only column, which is 100 wide, so no text can reach this point.
  EXPECT_EQ(GetPixel(dc, 200, 40), GetSysColor(COLOR_WINDOW));
  int dark = 0;
  // Counts pixels that differ from the window colour in an area of 74 by 16, 1184 in all. Asking
  // for just over 20 keeps the test independent of the exact font shapes.
  for (int x = 6; x < 80; ++x)
    for (int y = 21; y < 37; ++y) dark += GetPixel(dc, x, y) == GetSysColor(COLOR_WINDOW) ? 0 : 1;
  EXPECT_GT(dark, 20);
  ReleaseDC(lv, dc);
}

namespace {
// Shared with the window procedure below, which has no other way to reach the test. It has to be
// cleared before each step that is counted.
std::vector<NMLISTVIEW> notified;
WNDPROC parent_proc = nullptr;
LRESULT CALLBACK catch_notify(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  // Stored as a copy, since the pointer in lp is good only while the message is handled.
  if (m == WM_NOTIFY) notified.push_back(*reinterpret_cast<NMLISTVIEW*>(lp));
  return CallWindowProcW(parent_proc, h, m, wp, lp);
}
}  // namespace

// Selecting a row (as the driver's select step does) notifies the parent
// with LVN_ITEMCHANGED for each row whose state changes.
TEST_F(ListTest, ListViewSelectionNotifiesItemChanged) {
  HWND lv = child(WC_LISTVIEWW, LVS_REPORT | LVS_SINGLESEL, 7);
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_PARAM;
    item.iItem = i;
    // Row 1 gets 41, which the notification must later carry as its lParam.
    item.lParam = 40 + i;
    item.pszText = const_cast<LPWSTR>(u"row");
    SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  // Keeps the replaced procedure, since catch_notify passes every message on to it.
  parent_proc = reinterpret_cast<WNDPROC>(
      SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(catch_notify)));
  notified.clear();
  LVITEMW sel{};
  // stateMask names the bits to change and state their new values. Both bits change in one call,
  // and that gives one notification, not two.
  sel.state = sel.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  EXPECT_TRUE(SendMessageW(lv, LVM_SETITEMSTATE, 1, reinterpret_cast<LPARAM>(&sel)));
  ASSERT_EQ(notified.size(), 1u);
  EXPECT_EQ(notified[0].hdr.code, LVN_ITEMCHANGED);
  EXPECT_EQ(notified[0].hdr.hwndFrom, lv);
  EXPECT_EQ(notified[0].hdr.idFrom, 7u);
  EXPECT_EQ(notified[0].iItem, 1);
  EXPECT_EQ(notified[0].uNewState, static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED));
  EXPECT_EQ(notified[0].lParam, 41);
  EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
  // Single selection: selecting row 2 deselects row 1 (its focus stays).
  notified.clear();
  // With the focus bit out of the mask, only the selection moves. That is why row 1 is reported
  // with LVIS_FOCUSED left.
  sel.stateMask = LVIS_SELECTED;
  sel.state = LVIS_SELECTED;
  SendMessageW(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&sel));
  // The order is fixed: the row losing the selection is reported before the row gaining it.
  ASSERT_EQ(notified.size(), 2u);
  EXPECT_EQ(notified[0].iItem, 1);
  EXPECT_EQ(notified[0].uNewState, static_cast<UINT>(LVIS_FOCUSED));
  EXPECT_EQ(notified[1].iItem, 2);
  // Setting the same state again tells nobody.
  notified.clear();
  SendMessageW(lv, LVM_SETITEMSTATE, 2, reinterpret_cast<LPARAM>(&sel));
  EXPECT_TRUE(notified.empty());
  // Puts the old procedure back, so messages sent while the window is torn down are no longer
  // recorded.
  SetWindowLongPtrW(parent_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parent_proc));
}

// The rows in view of a list of 10 rows, 4 to a page.
TEST(ListRows, TopRowStaysWithinTheListAndFollowsTheRowToShow) {
  using namespace platform::controls;
  struct Case { int top, expected; };
  // The largest top is 10 - 4 = 6, where the last page is full. So 7 and 20 both become 6, and -1
  // becomes 0.
  for (Case c : {Case{-1, 0}, {0, 0}, {6, 6}, {7, 6}, {20, 6}})
    EXPECT_EQ(clamp_top(c.top, 10, 4), c.expected) << c.top;
  // Here 2 - 4 is negative, and the top must still not fall below 0.
  EXPECT_EQ(clamp_top(3, 2, 4), 0);  // every row fits
  struct Show { int top, index, expected; };
  // From top 3 a page shows rows 3 to 6, so 3 and 6 move nothing. Row 1 lies above and becomes the
  // top. Row 7 lies below and becomes the last one shown: 7 - 4 + 1 = 4.
  for (Show c : {Show{3, 1, 1}, {3, 3, 3}, {3, 6, 3}, {3, 7, 4}, {3, 9, 6}})
    EXPECT_EQ(top_showing(c.top, c.index, 4), c.expected) << c.top << " " << c.index;
  struct Wheel { int top, delta, expected; };
  // A delta of 120 moves three rows, and a negative delta moves down. From 5, -120 would give 8
  // and is clamped to 6. From 1, 120 would give -2 and stops at 0. Half a step, -60, leaves the
  // top at 3.
  for (Wheel c : {Wheel{0, -120, 3}, {5, -120, 6}, {5, 120, 2}, {1, 120, 0}, {0, -240, 6}, {3, -60, 3}}) {
    // The delta travels as the high 16 bits: -120 becomes 0xFF88, so wheel_top has to read it back
    // as a signed value.
    WPARAM wp = MAKEWPARAM(0, static_cast<WORD>(c.delta));
    EXPECT_EQ(wheel_top(c.top, wp, 10, 4), c.expected) << c.top << " " << c.delta;
  }
}
