// Message order of window creation, showing, destruction, the queue and timers.
#include "user_test_support.h"
#include "window_class.h"

using namespace user_test;

namespace {

constexpr bool sent = false;
constexpr bool posted = true;

class UserMessages : public UserTest {};

// CreateWindowExW of an overlapped window, not visible.
const Rows create_overlapped = {
    {WM_GETMINMAXINFO, sent}, {WM_NCCREATE, sent}, {WM_CREATE, sent},
    {WM_SIZE, sent, SIZE_RESTORED, MAKELPARAM(484, 561), true},
    {WM_MOVE, sent, 0, MAKELPARAM(8, 31), true},
};

// ShowWindow(SW_SHOW) of the first window of the application.
const Rows show_first = {
    {WM_SHOWWINDOW, sent, TRUE, 0, true}, {WM_WINDOWPOSCHANGING, sent}, {WM_ACTIVATEAPP, sent},
    {WM_NCACTIVATE, sent},  {WM_ACTIVATE, sent, WA_ACTIVE, 0, true},     {WM_SETFOCUS, sent},
    {WM_WINDOWPOSCHANGED, sent},
};

// The loop after showing: the paint, erasing first.
const Rows first_paint = {{WM_PAINT, posted}, {WM_ERASEBKGND, sent}};

TEST_F(UserMessages, CreateShowPaint) {
  HWND h = make_window();
  EXPECT_EQ(take_rows(), create_overlapped);
  ShowWindow(h, SW_SHOW);
  EXPECT_EQ(take_rows(), show_first);
  EXPECT_EQ(GetActiveWindow(), h);
  EXPECT_EQ(GetFocus(), h);
  pump();
  EXPECT_EQ(take_rows(), first_paint);
  pump();
  EXPECT_TRUE(take_rows().empty()) << "validated windows get no more WM_PAINT";
}

// DestroyWindow of a parent with one child: WM_DESTROY parent first, then
// WM_NCDESTROY child first.
TEST_F(UserMessages, DestroyOrder) {
  HWND parent = make_window();
  HWND child = CreateWindowExW(0, recording_class(), u"c", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10,
                               parent, reinterpret_cast<HMENU>(7), nullptr, nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetDlgCtrlID(child), 7);
  EXPECT_EQ(GetDlgItem(parent, 7), child);
  take_rows();
  DestroyWindow(parent);
  Rows rows = take_rows();
  // Only the destroy messages, in order, with their windows.
  Rows destroy_rows;
  for (auto& r : rows)
    if (r.message == WM_DESTROY || r.message == WM_NCDESTROY) destroy_rows.push_back(r);
  const Rows expected = {{WM_DESTROY, sent}, {WM_DESTROY, sent}, {WM_NCDESTROY, sent},
                         {WM_NCDESTROY, sent}};
  EXPECT_EQ(destroy_rows, expected);
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
}

LRESULT CALLBACK order_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  static std::vector<std::pair<HWND, UINT>>* out = nullptr;
  if (m == WM_NULL && wp == 0xBEEF) {
    out = reinterpret_cast<std::vector<std::pair<HWND, UINT>>*>(lp);
    return 0;
  }
  if (out && (m == WM_DESTROY || m == WM_NCDESTROY)) out->push_back({h, m});
  return DefWindowProcW(h, m, wp, lp);
}

TEST_F(UserMessages, DestroyOrderNamesTheWindows) {
  test_support::register_window_class(u"OrderTest", order_proc);
  HWND parent = CreateWindowExW(0, u"OrderTest", u"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, nullptr);
  HWND child = CreateWindowExW(0, u"OrderTest", u"", WS_CHILD, 0, 0, 5, 5, parent, nullptr,
                               nullptr, nullptr);
  std::vector<std::pair<HWND, UINT>> seen;
  SendMessageW(parent, WM_NULL, 0xBEEF, reinterpret_cast<LPARAM>(&seen));
  DestroyWindow(parent);
  SendMessageW(nullptr, WM_NULL, 0, 0);
  std::vector<std::pair<HWND, UINT>> expected = {
      {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
  EXPECT_EQ(seen, expected);
  UnregisterClassW(u"OrderTest", nullptr);
}

// A posted WM_TIMER waits behind what is queued already; WM_PAINT comes only
// when the queue is empty.
TEST_F(UserMessages, PostedOrderAndPaintLast) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  take_rows();
  PostMessageW(h, WM_USER + 1, 1, 0);
  PostMessageW(h, WM_TIMER, 1, 0);
  PostMessageW(h, WM_USER + 2, 2, 0);
  pump();
  const Rows expected = {{WM_USER + 1, posted}, {WM_TIMER, posted}, {WM_USER + 2, posted},
                         {WM_PAINT, posted},    {WM_ERASEBKGND, sent}};
  EXPECT_EQ(take_rows(), expected);
}

TEST_F(UserMessages, GetMessageQuitAndErrors) {
  HWND h = make_window();
  MSG m;
  // A window filter that is no window.
  EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
  PostMessageW(h, WM_USER, 0, 0);
  PostQuitMessage(3);
  EXPECT_GT(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
  EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(m.wParam, 3u);
  // Nothing queued, no script: GetMessageW does not block forever.
  EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), -1);
}

TEST_F(UserMessages, PeekNoRemoveLeavesTheMessage) {
  HWND h = make_window();
  PostMessageW(h, WM_USER + 5, 0, 0);
  MSG m;
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 10, PM_NOREMOVE));
  ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
  EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 5));
  EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER, WM_USER + 10, PM_REMOVE));
}

// A timer fires once per period of the virtual clock, and never twice for
// one timer however late the loop comes.
TEST_F(UserMessages, TimersOnTheVirtualClock) {
  HWND h = make_window(WS_POPUP);
  ASSERT_EQ(SetTimer(h, 1, 1000, nullptr), 1u);
  auto timer_count = [&] {
    int n = 0;
    for (auto& r : take_rows()) n += r.message == WM_TIMER;
    return n;
  };
  pump();
  EXPECT_EQ(timer_count(), 0);
  headless().advance(999);
  pump();
  EXPECT_EQ(timer_count(), 0);
  headless().advance(1);
  pump();
  EXPECT_EQ(timer_count(), 1);
  headless().advance(5000);  // five periods late: one message
  pump();
  EXPECT_EQ(timer_count(), 1);
  headless().advance(1000);
  pump();
  EXPECT_EQ(timer_count(), 1);
  EXPECT_TRUE(KillTimer(h, 1));
  EXPECT_FALSE(KillTimer(h, 1));
  headless().advance(5000);
  pump();
  EXPECT_EQ(timer_count(), 0);
}

TEST_F(UserMessages, TimerWaitsForTheQueueAndCarriesItsId) {
  HWND h = make_window(WS_POPUP);
  SetTimer(h, 42, 100, nullptr);
  take_rows();
  headless().advance(100);
  PostMessageW(h, WM_USER, 0, 0);
  pump();
  const Rows expected = {{WM_USER, posted}, {WM_TIMER, posted, 42, 0, true}};
  EXPECT_EQ(take_rows(), expected);
}

int timer_proc_calls = 0;
void CALLBACK count_timer(HWND, UINT, UINT_PTR, DWORD) { ++timer_proc_calls; }

TEST_F(UserMessages, ThreadTimerWithProc) {
  timer_proc_calls = 0;
  UINT_PTR id = SetTimer(nullptr, 0, 50, count_timer);
  ASSERT_NE(id, 0u);
  headless().advance(50);
  pump();
  EXPECT_EQ(timer_proc_calls, 1);
  KillTimer(nullptr, id);
}

// RedrawWindow(RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) paints before it
// returns.
TEST_F(UserMessages, RedrawUpdateNowPaintsAtOnce) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  pump();
  take_rows();
  RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  const Rows expected = {{WM_PAINT, sent}, {WM_ERASEBKGND, sent}};
  EXPECT_EQ(take_rows(), expected);
  pump();
  EXPECT_TRUE(take_rows().empty());
  // Invalidating without erasing: no WM_ERASEBKGND.
  InvalidateRect(h, nullptr, FALSE);
  UpdateWindow(h);
  const Rows paint_only = {{WM_PAINT, sent}};
  EXPECT_EQ(take_rows(), paint_only);
}

TEST_F(UserMessages, HiddenWindowsAreNotPainted) {
  HWND h = make_window();
  InvalidateRect(h, nullptr, TRUE);
  pump();
  for (auto& r : take_rows()) EXPECT_NE(r.message, static_cast<UINT>(WM_PAINT));
  ShowWindow(h, SW_SHOW);
  pump();
  int paints = 0;
  for (auto& r : take_rows()) paints += r.message == WM_PAINT;
  EXPECT_EQ(paints, 1);
}

// SendMessageW calls the procedure at once; PostMessageW waits for the loop.
TEST_F(UserMessages, SendIsImmediatePostIsQueued) {
  HWND h = make_window(WS_POPUP);
  take_rows();
  PostMessageW(h, WM_USER + 1, 0, 0);
  SendMessageW(h, WM_USER + 2, 0, 0);
  const Rows at_once = {{WM_USER + 2, sent}};
  EXPECT_EQ(take_rows(), at_once);
  pump();
  const Rows later = {{WM_USER + 1, posted}};
  EXPECT_EQ(take_rows(), later);
  EXPECT_FALSE(PostMessageW(reinterpret_cast<HWND>(0x999), WM_USER, 0, 0));
}

// Messages posted to a window that is destroyed before the loop reads them
// are dropped.
TEST_F(UserMessages, PostedToDestroyedWindowIsDropped) {
  HWND h = make_window(WS_POPUP);
  PostMessageW(h, WM_USER, 0, 0);
  DestroyWindow(h);
  take_rows();
  pump();
  EXPECT_TRUE(take_rows().empty());
}

}  // namespace

namespace {

LRESULT CALLBACK never_validates(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_PAINT) return 0;  // neither BeginPaint nor the default procedure
  return DefWindowProcW(h, m, wp, lp);
}

// A window that never validates does not keep the loop busy for ever.
TEST_F(UserMessages, PaintThatNeverValidatesEnds) {
  test_support::register_window_class(u"NeverValidates", never_validates);
  HWND h = CreateWindowExW(0, u"NeverValidates", u"", WS_POPUP | WS_VISIBLE, 0, 0, 5, 5, nullptr,
                           nullptr, nullptr, nullptr);
  MSG m;
  int paints = 0;
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE) && paints < 5000) {
    paints += m.message == WM_PAINT;
    DispatchMessageW(&m);
  }
  EXPECT_LT(paints, 5000);
  DestroyWindow(h);
  UnregisterClassW(u"NeverValidates", nullptr);
}

}  // namespace

namespace {

class UserActivation : public UserTest {};

// ShowWindow(SW_HIDE) of the active window: hidden first, then activation
// leaves it.
TEST_F(UserActivation, HideTheActiveWindow) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  take_rows();
  EXPECT_TRUE(ShowWindow(h, SW_HIDE));
  const Rows expected = {{WM_SHOWWINDOW, sent, FALSE, 0, true},
                         {WM_WINDOWPOSCHANGING, sent},
                         {WM_WINDOWPOSCHANGED, sent},
                         {WM_NCACTIVATE, sent, FALSE, 0, true},
                         {WM_ACTIVATE, sent, WA_INACTIVE, 0, true},
                         {WM_ACTIVATEAPP, sent, FALSE, 0, true},
                         {WM_KILLFOCUS, sent}};
  EXPECT_EQ(take_rows(), expected);
  EXPECT_FALSE(IsWindowVisible(h));
  EXPECT_EQ(GetActiveWindow(), nullptr);
  EXPECT_EQ(GetFocus(), nullptr);
  EXPECT_FALSE(ShowWindow(h, SW_HIDE));  // it was hidden already
}

// An owned window goes before its owner hears WM_DESTROY, and when the
// active owned window goes, its owner becomes active.
TEST_F(UserActivation, OwnedWindowsAndActivation) {
  HWND owner = make_window();
  ShowWindow(owner, SW_SHOW);
  HWND owned = CreateWindowExW(0, recording_class(), u"owned", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                               10, owner, nullptr, nullptr, nullptr);
  ASSERT_NE(owned, nullptr);
  EXPECT_EQ(GetWindow(owned, GW_OWNER), owner);
  EXPECT_EQ(GetParent(owned), owner);  // a pop-up's parent is its owner
  EXPECT_EQ(GetActiveWindow(), owned);
  DestroyWindow(owned);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);

  HWND again = CreateWindowExW(0, recording_class(), u"owned", WS_POPUP | WS_VISIBLE, 0, 0, 10,
                               10, owner, nullptr, nullptr, nullptr);
  take_rows();
  log().only = nullptr;
  DestroyWindow(owner);
  Rows rows = take_rows();
  // The owned window's WM_NCDESTROY comes before the owner's WM_DESTROY.
  size_t owned_gone = rows.size(), owner_destroy = rows.size();
  for (size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].message == WM_NCDESTROY && owned_gone == rows.size()) owned_gone = i;
    if (rows[i].message == WM_DESTROY && i > owned_gone && owner_destroy == rows.size())
      owner_destroy = i;
  }
  EXPECT_LT(owned_gone, owner_destroy);
  EXPECT_FALSE(IsWindow(again));
}

}  // namespace
