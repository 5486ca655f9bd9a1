/*
 * Creates windows through CWindowImpl and checks how a message travels through the message map to
 * a handler, and how the object and its handle are bound and parted. TestWindow's message handlers
 * write their calls as text into a log shared with the chained map, so a test can compare the
 * returned result and the order of calls. The fixture destroys its window after a test if it is
 * still bound. Separate classes cover a window that destroys itself inside a handler and the
 * centring of an owned window on its owner.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/atl.h>

namespace atl_window_test {

// Notification header as the controls send it.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};
typedef NMHDR* LPNMHDR;

// Numbers from WM_USER up are free for a window class's own messages. The range handler claims
// kRangeFirst to kRangeFirst + 5, that is WM_USER + 10 to WM_USER + 15, so kPing and kPass must
// stay outside it.
const UINT kPing = WM_USER + 1;
const UINT kPass = WM_USER + 2;
const UINT kRangeFirst = WM_USER + 10;

// Chained in by TestWindow: handles kPass only when the first map lets it go.
class Chained : public CMessageMap {
 public:
  // Not owned. The derived object must set it before a kPass message can arrive, as OnPass uses it
  // unchecked.
  std::vector<std::string>* log = nullptr;
  BEGIN_MSG_MAP(Chained)
    MESSAGE_HANDLER(kPass, OnPass)
  END_MSG_MAP()
  LRESULT OnPass(UINT, WPARAM, LPARAM, BOOL&) {
    log->push_back("chained");
    return 99;
  }
};

class TestWindow : public CWindowImpl<TestWindow, CWindow, CFrameWinTraits>, public Chained {
 public:
  DECLARE_WND_CLASS_EX(u"AtlTestWindow", CS_HREDRAW | CS_GLOBALCLASS, COLOR_BTNFACE)

  std::vector<std::string> calls;
  bool final_message = false;
  HWND final_hwnd = nullptr;

  // Both maps write to one vector, so the order of its entries shows which map ran first.
  TestWindow() { log = &calls; }

  // Entries are tried from the top, and the first handler that leaves handled set ends the search.
  // COMMAND_HANDLER(100, 7) therefore has to precede COMMAND_ID_HANDLER(100), which takes every
  // code and would swallow code 7. The chain comes last, so Chained sees only what the entries
  // above have let go.
  BEGIN_MSG_MAP(TestWindow)
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(kPing, OnPing)
    MESSAGE_HANDLER(kPass, OnDecline)
    MESSAGE_RANGE_HANDLER(kRangeFirst, kRangeFirst + 5, OnRange)
    COMMAND_HANDLER(100, 7, OnCommandWithCode)
    COMMAND_ID_HANDLER(100, OnCommand)
    COMMAND_RANGE_HANDLER(200, 210, OnCommandRange)
    NOTIFY_HANDLER(300, 12, OnNotify)
    NOTIFY_CODE_HANDLER(13, OnNotifyCode)
    CHAIN_MSG_MAP(Chained)
  END_MSG_MAP()

  LRESULT OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
    // The text records whether the handle was already stored in the object when WM_CREATE arrived,
    // during the creating call itself.
    calls.push_back(m_hWnd ? "create bound" : "create unbound");
    handled = FALSE;  // the default procedure still sees it
    return 0;
  }
  LRESULT OnPing(UINT, WPARAM wparam, LPARAM, BOOL& handled) {
    // The map is expected to set handled before the call, so a handler declines only by clearing
    // it.
    calls.push_back(handled ? "ping handled=1" : "ping handled=0");
    return static_cast<LRESULT>(wparam) * 2;
  }
  LRESULT OnDecline(UINT, WPARAM, LPARAM, BOOL& handled) {
    calls.push_back("decline");
    handled = FALSE;
    // The result of a handler that declines is dropped: the sender of kPass gets 99 from the
    // chained map, not 5.
    return 5;
  }
  LRESULT OnRange(UINT msg, WPARAM, LPARAM, BOOL&) {
    calls.push_back("range " + std::to_string(msg - kRangeFirst));
    return 1;
  }
  // WM_COMMAND packs the id in the low word of wparam and the code in the high word, while
  // handlers receive the code first: MAKEWPARAM(100, 7) arrives as code 7, id 100.
  LRESULT OnCommandWithCode(WORD code, WORD id, HWND, BOOL&) {
    calls.push_back("command " + std::to_string(id) + " code " + std::to_string(code));
    return 0;
  }
  LRESULT OnCommand(WORD code, WORD id, HWND, BOOL&) {
    calls.push_back("command id " + std::to_string(id) + " code " + std::to_string(code));
    return 0;
  }
  LRESULT OnCommandRange(WORD, WORD id, HWND, BOOL&) {
    calls.push_back("command range " + std::to_string(id));
    return 0;
  }
  LRESULT OnNotify(int id, LPNMHDR header, BOOL&) {
    calls.push_back("notify " + std::to_string(id) + " " + std::to_string(header->code));
    return 21;
  }
  LRESULT OnNotifyCode(int, LPNMHDR header, BOOL&) {
    calls.push_back("notify code " + std::to_string(header->code));
    return 22;
  }
  void OnFinalMessage(HWND hwnd) override {
    // The handle is kept because m_hWnd reads null by the time a test can compare it.
    final_message = true;
    final_hwnd = hwnd;
  }
};

class AtlWindow : public ::testing::Test {
 protected:
  void TearDown() override {
    // A test may have destroyed the window itself, which leaves m_hWnd null. Otherwise it has to
    // go now, while w still lives, or the window would outlast the object its messages go to.
    if (w.m_hWnd) w.DestroyWindow();
  }
  HWND create() {
    // 400 by 300 on the outside (410 - 10 and 320 - 20), the size the GetWindowRect test expects
    // back.
    RECT r = {10, 20, 410, 320};
    return w.Create(nullptr, r, u"Test", WS_OVERLAPPEDWINDOW);
  }
  TestWindow w;
};

TEST_F(AtlWindow, CreateRegistersTheClassOnceAndBindsTheWindow) {
  HWND hwnd = create();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_EQ(w.m_hWnd, hwnd);
  // This must stop the test on failure, because calls[0] would index an empty vector.
  ASSERT_FALSE(w.calls.empty());
  EXPECT_EQ(w.calls[0], "create bound");  // bound before WM_CREATE

  // A reference to the class's shared record, while atom below is a copy, so comparing them after
  // the second Create shows whether the class was registered again.
  CWndClassInfo& info = TestWindow::GetWndClassInfo();
  ATOM atom = info.m_atom;
  EXPECT_NE(atom, 0);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  ASSERT_TRUE(GetClassInfoExW(platform::module_instance(), u"AtlTestWindow", &wc));
  EXPECT_EQ(wc.style, static_cast<UINT>(CS_HREDRAW));  // CS_GLOBALCLASS cleared
  EXPECT_EQ(wc.hCursor, LoadCursorW(nullptr, IDC_ARROW));
  // A class background may be a system colour index plus one in place of a brush handle; the added
  // one keeps index 0 apart from a null brush.
  EXPECT_EQ(wc.hbrBackground, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)));

  // A second window of the class reuses the registration.
  TestWindow second;
  ASSERT_NE(second.Create(nullptr, nullptr, u"Second", WS_OVERLAPPEDWINDOW), nullptr);
  EXPECT_EQ(info.m_atom, atom);
  EXPECT_NE(second.m_hWnd, hwnd);
  EXPECT_EQ(second.SendMessage(kPing, 4), 8);
  EXPECT_EQ(second.calls.back(), "ping handled=1");
  EXPECT_TRUE(w.calls.back() != "ping handled=1");  // each window reaches its own object
  second.DestroyWindow();
}

TEST_F(AtlWindow, MessageMapRoutesInOrder) {
  ASSERT_NE(create(), nullptr);
  w.calls.clear();
  // Each case gives the result and the complete list of calls. For example, kPing doubles its
  // wparam, 21 to 42, and command id 211 lies just past the range 200 to 210, so no handler runs
  // and the result is 0.
  struct Case {
    UINT msg;
    WPARAM wparam;
    LRESULT result;
    std::vector<std::string> calls;
  } cases[] = {
      {kPing, 21, 42, {"ping handled=1"}},
      // Declined by the first handler, taken by the chained map.
      {kPass, 0, 99, {"decline", "chained"}},
      {kRangeFirst + 3, 0, 1, {"range 3"}},
      {WM_COMMAND, MAKEWPARAM(100, 7), 0, {"command 100 code 7"}},
      {WM_COMMAND, MAKEWPARAM(100, 0), 0, {"command id 100 code 0"}},
      {WM_COMMAND, MAKEWPARAM(205, 1), 0, {"command range 205"}},
      {WM_COMMAND, MAKEWPARAM(211, 0), 0, {}},
  };
  for (const Case& c : cases) {
    w.calls.clear();
    EXPECT_EQ(w.SendMessage(c.msg, c.wparam, 0), c.result) << c.msg;
    EXPECT_EQ(w.calls, c.calls) << c.msg;
  }

  // Code 12 from id 300 meets NOTIFY_HANDLER. Changing only the code to 13 misses that entry and
  // falls to NOTIFY_CODE_HANDLER, which does not look at the id.
  NMHDR nm = {nullptr, 300, 12};
  w.calls.clear();
  EXPECT_EQ(w.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm)), 21);
  nm.code = 13;
  EXPECT_EQ(w.SendMessage(WM_NOTIFY, 300, reinterpret_cast<LPARAM>(&nm)), 22);
  EXPECT_EQ(w.calls, (std::vector<std::string>{"notify 300 12", "notify code 13"}));
}

TEST_F(AtlWindow, UnhandledMessagesReachTheDefaultProcedure) {
  ASSERT_NE(create(), nullptr);
  // The map has no entry for the text messages, so the title comes back only if they pass through
  // it to the default procedure. The accented letter shows that more than ASCII survives.
  EXPECT_TRUE(w.SetWindowText(u"Nový titulek"));
  CString text;
  w.GetWindowText(text);
  EXPECT_TRUE(text == u"Nový titulek");
  RECT r;
  ASSERT_TRUE(w.GetWindowRect(&r));
  EXPECT_EQ(r.right - r.left, 400);
  EXPECT_EQ(r.bottom - r.top, 300);
}

TEST_F(AtlWindow, DestroyEndsTheBindingWithTheFinalMessage) {
  HWND hwnd = create();
  ASSERT_NE(hwnd, nullptr);
  EXPECT_TRUE(w.DestroyWindow());
  EXPECT_TRUE(w.final_message);
  EXPECT_EQ(w.final_hwnd, hwnd);
  EXPECT_EQ(w.m_hWnd, nullptr);
  EXPECT_FALSE(IsWindow(hwnd));
  // The lookup from handle to object must be cleared as well as m_hWnd, or a later window given
  // the same handle value could reach the wrong object.
  EXPECT_EQ(platform::bound_window(hwnd), nullptr);
}

TEST_F(AtlWindow, CenterWindowUsesTheWorkArea) {
  RECT work;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  RECT r = {0, 0, 800, 600};
  ASSERT_NE(w.Create(nullptr, r, u"Centred", WS_OVERLAPPEDWINDOW), nullptr);
  ASSERT_TRUE(w.CenterWindow());
  RECT after;
  w.GetWindowRect(&after);
  // The second argument is the area to centre on and the third the work area; without an owner
  // they are the same rectangle.
  POINT expected = platform::center_position(r, work, work);
  EXPECT_EQ(after.left, expected.x);
  EXPECT_EQ(after.top, expected.y);
  EXPECT_EQ(after.right - after.left, 800);
  EXPECT_EQ(after.bottom - after.top, 600);
}

TEST_F(AtlWindow, DialogItemHelpersWorkThroughChildWindows) {
  ASSERT_NE(create(), nullptr);
  // For a WS_CHILD window the menu parameter carries the child id, here 55. create() has to come
  // first, since it registers the class named here.
  HWND child = CreateWindowExW(0, u"AtlTestWindow", u"", WS_CHILD, 0, 0, 10, 10, w.m_hWnd,
                               reinterpret_cast<HMENU>(static_cast<UINT_PTR>(55)), platform::module_instance(), nullptr);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(w.GetDlgItem(55), child);
  // The value is written as signed text, "-12"; the length 3 read back below leaves out the
  // terminating zero.
  EXPECT_TRUE(w.SetDlgItemInt(55, static_cast<UINT>(-12)));
  WCHAR text[16];
  EXPECT_EQ(w.GetDlgItemText(55, text, 16), 3u);
  EXPECT_EQ(std::u16string(text), u"-12");
  BOOL ok = FALSE;
  EXPECT_EQ(static_cast<int>(w.GetDlgItemInt(55, &ok, TRUE)), -12);
  EXPECT_TRUE(ok);
  // Read as unsigned, the minus sign makes the text invalid, so ok turns from TRUE to FALSE.
  w.GetDlgItemInt(55, &ok, FALSE);
  EXPECT_FALSE(ok);
  w.GetDlgItemInt(56, &ok);
  EXPECT_FALSE(ok);
}

}  // namespace atl_window_test

namespace atl_window_test {

// Destroys itself while handling a message: the final message waits until
// that handler is done.
class SelfClosing : public CWindowImpl<SelfClosing> {
 public:
  DECLARE_WND_CLASS_EX(u"AtlSelfClosing", 0, COLOR_WINDOW)
  std::vector<std::string> calls;
  BEGIN_MSG_MAP(SelfClosing)
    MESSAGE_HANDLER(kPing, OnPing)
  END_MSG_MAP()
  LRESULT OnPing(UINT, WPARAM, LPARAM, BOOL&) {
    ::DestroyWindow(m_hWnd);
    // The destroy messages have already run, nested inside this handler, yet m_hWnd is expected to
    // stay set until the outer message unwinds.
    calls.push_back(m_hWnd ? "after destroy: handle kept" : "after destroy: handle gone");
    return 3;
  }
  void OnFinalMessage(HWND) override { calls.push_back("final"); }
};

TEST(AtlWindowLifetime, FinalMessageWaitsForTheOutermostHandler) {
  SelfClosing w;
  ASSERT_NE(w.Create(nullptr, nullptr, u"", WS_OVERLAPPEDWINDOW), nullptr);
  EXPECT_EQ(w.SendMessage(kPing), 3);
  // Had the nested messages ended the binding, "final" would come first and the handle would read
  // as gone.
  EXPECT_EQ(w.calls, (std::vector<std::string>{"after destroy: handle kept", "final"}));
  EXPECT_EQ(w.m_hWnd, nullptr);
}

}  // namespace atl_window_test

namespace atl_window_test {

class Plain : public CWindowImpl<Plain> {
 public:
  DECLARE_WND_CLASS_EX(u"AtlPlain", 0, COLOR_WINDOW)
  BEGIN_MSG_MAP(Plain)
  END_MSG_MAP()
};

// An owned window centres on its owner while the owner is visible and not
// minimised, and on the work area otherwise.
TEST(AtlWindowCentring, OnAVisibleOwnerElseTheWorkArea) {
  Plain owner, owned;
  RECT owner_rect = {600, 100, 1000, 400};
  ASSERT_NE(owner.Create(nullptr, owner_rect, u"Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE), nullptr);
  RECT owned_rect = {0, 0, 200, 100};
  ASSERT_NE(owned.Create(owner, owned_rect, u"Owned", WS_POPUP | WS_CAPTION), nullptr);
  // For a WS_POPUP window the parent passed to Create becomes its owner. This is settled first
  // because the centring below depends on it.
  ASSERT_EQ(GetWindow(owned, GW_OWNER), owner.m_hWnd);
  RECT work;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);

  ASSERT_TRUE(owned.CenterWindow());
  RECT r;
  owned.GetWindowRect(&r);
  RECT actual_owner;
  owner.GetWindowRect(&actual_owner);
  POINT on_owner = platform::center_position(owned_rect, actual_owner, work);
  EXPECT_EQ(r.left, on_owner.x);
  EXPECT_EQ(r.top, on_owner.y);
  EXPECT_EQ(r.left, 700);  // (600 + 1000) / 2 - 100
  EXPECT_EQ(r.top, 200);   // (100 + 400) / 2 - 50

  owner.ShowWindow(SW_HIDE);
  ASSERT_TRUE(owned.CenterWindow());
  owned.GetWindowRect(&r);
  POINT on_work = platform::center_position(owned_rect, work, work);
  EXPECT_EQ(r.left, on_work.x);
  EXPECT_EQ(r.top, on_work.y);

  // The owned window goes first: destroying an owner also destroys the windows it owns, which
  // would leave nothing for the second call.
  owned.DestroyWindow();
  owner.DestroyWindow();
}

}  // namespace atl_window_test
