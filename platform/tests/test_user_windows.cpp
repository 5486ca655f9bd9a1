// Window sizes and metrics, the default procedure, focus, input, menus and
// the system switches.
#include <tuple>

#include <platform/resources.h>

#include "backend/backend.h"
#include "user/driving.h"
#include "user_test_support.h"
#include "window_class.h"

using namespace user_test;

namespace {

// Names for the second field of a Row, which recording_proc sets to true only for the message that
// pump() is dispatching.
constexpr bool sent = false;
constexpr bool posted = true;

class UserWindows : public UserTest {};

// Takes the frame off a 500 x 600 window. A sizing frame is 8 a side, the caption 23 and the menu
// bar 19, so the first case leaves 500 - 16 = 484 by 600 - 16 - 23 - 19 = 542. The captioned
// pop-up has 3 a side instead (494 by 571), and WS_BORDER alone 1 (498 by 598).
TEST_F(UserWindows, ClientSizesOfTheFixedFrame) {
  struct Case {
    DWORD style;
    DWORD ex_style;
    bool menu;
    LONG cx, cy;
  } cases[] = {
      {WS_OVERLAPPEDWINDOW, 0, true, 484, 542},
      {WS_OVERLAPPEDWINDOW, 0, false, 484, 561},
      {WS_POPUP, 0, false, 500, 600},
      {WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, false, 494, 571},
      {WS_POPUP | WS_BORDER, 0, false, 498, 598},
      // Overlapped windows always get a caption.
      {WS_BORDER | WS_SYSMENU | WS_MINIMIZEBOX, 0, true, 494, 552},
  };
  for (auto& c : cases) {
    HMENU menu = c.menu ? CreateMenu() : nullptr;
    if (menu) AppendMenuW(menu, MF_STRING, 1, u"x");
    HWND h = CreateWindowExW(c.ex_style, recording_class(), u"", c.style, 0, 0, 500, 600, nullptr,
                             menu, nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    RECT r;
    GetClientRect(h, &r);
    EXPECT_EQ(r.right, c.cx) << std::hex << c.style;
    EXPECT_EQ(r.bottom, c.cy) << std::hex << c.style;
    // AdjustWindowRectEx gives the outer size back.
    RECT outer{0, 0, r.right, r.bottom};
    // The rectangle grows outwards from 0,0, so left and top can go negative and only the
    // differences give the size. In the first case it becomes -8,-50 to 492,550, which is 500 by
    // 600 again.
    AdjustWindowRectEx(&outer, c.style, c.menu, c.ex_style);
    EXPECT_EQ(outer.right - outer.left, 500);
    EXPECT_EQ(outer.bottom - outer.top, 600);
    // The menu bar goes with its window, so the loop does not destroy it separately.
    DestroyWindow(h);
  }
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
  EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
  EXPECT_EQ(GetSystemMetrics(SM_CXFRAME), 8);
  EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 23);
  EXPECT_EQ(GetSystemMetrics(SM_CYMENU), 19);
}

TEST_F(UserWindows, PositionsAndCoordinates) {
  HWND h = make_window();
  // SWP_NOSIZE makes the two zeros after the position count for nothing: the width stays 500 and
  // the right edge lands at 612.
  SetWindowPos(h, nullptr, 112, 84, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.left, 112);
  EXPECT_EQ(r.right, 612);
  POINT p{0, 0};
  // The client origin lies 8 in and 8 + 23 = 31 down from the window's corner, so 112,84 gives
  // 120,115. The child at 10,20 inside it then stands at 130,135 on the screen.
  ClientToScreen(h, &p);
  EXPECT_EQ(p.x, 120);
  EXPECT_EQ(p.y, 84 + 31);
  ScreenToClient(h, &p);
  EXPECT_EQ(p.x, 0);
  HWND child = CreateWindowExW(0, recording_class(), u"", WS_CHILD | WS_VISIBLE, 10, 20, 30, 40, h,
                               nullptr, nullptr, nullptr);
  GetWindowRect(child, &r);
  EXPECT_EQ(r.left, 130);
  EXPECT_EQ(r.top, 84 + 31 + 20);
  EXPECT_EQ(GetParent(child), h);
  EXPECT_EQ(GetWindow(h, GW_CHILD), child);
  EXPECT_TRUE(IsChild(h, child));
  // The desktop's children are the top-level windows.
  bool top_found = false, child_found = false;
  // Walks all the siblings instead of stopping at h, so that a child wrongly listed among the
  // top-level windows is noticed.
  for (HWND t = GetWindow(GetDesktopWindow(), GW_CHILD); t; t = GetWindow(t, GW_HWNDNEXT)) {
    top_found |= t == h;
    child_found |= t == child;
  }
  EXPECT_TRUE(top_found);
  EXPECT_FALSE(child_found);
  RECT wa;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &wa, 0));
  EXPECT_EQ(wa.right, 1024);
}

// SetWindowPos with a new size: WM_SIZE from the default WM_WINDOWPOSCHANGED.
TEST_F(UserWindows, SizeChangeSendsWmSize) {
  // A bare pop-up has no frame, so WM_MOVE and WM_SIZE carry the very numbers given to MoveWindow.
  HWND h = make_window(WS_POPUP);
  take_rows();
  MoveWindow(h, 5, 6, 70, 80, TRUE);
  const Rows expected = {{WM_WINDOWPOSCHANGING, sent},
                         {WM_WINDOWPOSCHANGED, sent},
                         {WM_MOVE, sent, 0, MAKELPARAM(5, 6), true},
                         {WM_SIZE, sent, SIZE_RESTORED, MAKELPARAM(70, 80), true}};
  EXPECT_EQ(take_rows(), expected);
  // The same place and size again: nothing to tell.
  MoveWindow(h, 5, 6, 70, 80, TRUE);
  const Rows unchanged = {{WM_WINDOWPOSCHANGING, sent}, {WM_WINDOWPOSCHANGED, sent}};
  EXPECT_EQ(take_rows(), unchanged);
}

// WM_CLOSE in the default procedure destroys; Alt+F4 and the close box come
// there through WM_SYSCOMMAND SC_CLOSE.
TEST_F(UserWindows, CloseRoutes) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  pump();
  take_rows();
  // All four key events are queued before the loop runs. That is why the F4 key-up is rows[2],
  // ahead of the WM_SYSCOMMAND that the F4 key-down leads to.
  platform::input::key(VK_MENU, true);
  platform::input::key(VK_F4, true);
  platform::input::key(VK_F4, false);
  platform::input::key(VK_MENU, false);
  pump();
  Rows rows = take_rows();
  ASSERT_GE(rows.size(), 4u);
  EXPECT_EQ(rows[0], (Row{WM_SYSKEYDOWN, posted, VK_MENU, 0}));
  EXPECT_EQ(rows[1], (Row{WM_SYSKEYDOWN, posted, VK_F4, 0}));
  EXPECT_EQ(rows[2], (Row{WM_SYSKEYUP, posted, VK_F4, 0}));
  bool closed = false;
  // The position among the rows is left open; what counts is that the command came through the
  // queue and was not a direct call.
  for (auto& r : rows) closed |= r == Row{WM_SYSCOMMAND, posted, SC_CLOSE, 0, true};
  EXPECT_TRUE(closed);
  EXPECT_FALSE(IsWindow(h));

  HWND g = make_window();
  ShowWindow(g, SW_SHOW);
  platform::input::close(g);
  pump();
  EXPECT_FALSE(IsWindow(g));
}

TEST_F(UserWindows, SystemCommandsMinimiseAndRestore) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  // Sent, not posted, so the default procedure has acted by the time the call returns and no
  // pump() is needed between the steps.
  SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(h));
  // A minimised window keeps WS_VISIBLE; code that wants to know whether its contents are on show
  // has to ask IsIconic as well.
  EXPECT_TRUE(IsWindowVisible(h));
  SendMessageW(h, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsIconic(h));
  RECT r;
  GetClientRect(h, &r);
  EXPECT_EQ(r.right, 484);
}

TEST_F(UserWindows, TextAndLongs) {
  HWND h = make_window();
  WCHAR buf[16];
  EXPECT_EQ(GetWindowTextW(h, buf, 16), 4);
  EXPECT_EQ(std::u16string(buf), u"Test");
  SetWindowTextW(h, u"A longer title");
  EXPECT_EQ(GetWindowTextLengthW(h), 14);
  // The size counts the terminator: 5 leaves room for 4 characters, and 4 is returned although the
  // title has 14.
  EXPECT_EQ(GetWindowTextW(h, buf, 5), 4);  // cut to the buffer
  EXPECT_EQ(std::u16string(buf), u"A lo");
  SetWindowLongPtrW(h, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_USERDATA), 1234);
  // Masked, because the style may hold bits beyond those compared here.
  EXPECT_EQ(GetWindowLongPtrW(h, GWL_STYLE) & WS_OVERLAPPEDWINDOW, WS_OVERLAPPEDWINDOW);
  EXPECT_EQ(GetWindowLongPtrW(h, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(recording_proc));
  EXPECT_EQ(FindWindowW(u"usertest", nullptr), h);  // class names ignore case
  EXPECT_EQ(FindWindowW(nullptr, u"A longer title"), h);
  EXPECT_EQ(FindWindowW(u"NoSuchClass", nullptr), nullptr);
  // An arbitrary value, since the two messages only keep it and hand it back. WM_SETICON returns
  // the icon it replaces, here none, and the small and big icons have separate slots.
  HICON icon = reinterpret_cast<HICON>(0x1234);
  EXPECT_EQ(SendMessageW(h, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon)), 0);
  EXPECT_EQ(SendMessageW(h, WM_GETICON, ICON_SMALL, 0), reinterpret_cast<LRESULT>(icon));
  EXPECT_EQ(SendMessageW(h, WM_GETICON, ICON_BIG, 0), 0);
}

TEST_F(UserWindows, ClassesRegisterOnceAndAnswerInfo) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = DefWindowProcW;
  wc.lpszClassName = u"Once";
  wc.style = CS_HREDRAW | CS_DBLCLKS;
  ATOM a = RegisterClassExW(&wc);
  EXPECT_NE(a, 0);
  EXPECT_EQ(RegisterClassExW(&wc), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
  WNDCLASSEXW out{};
  EXPECT_TRUE(GetClassInfoExW(nullptr, u"ONCE", &out));
  // 0x000A is CS_HREDRAW (2) plus CS_DBLCLKS (8), the style given at registration.
  EXPECT_EQ(out.style, static_cast<UINT>(0x000A));
  EXPECT_FALSE(GetClassInfoExW(nullptr, u"Twice", &out));
  // The atom stands in for the class name. As long as this window lives, the class counts as in
  // use.
  HWND h = CreateWindowExW(0, MAKEINTATOM(a), u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                           nullptr, nullptr);
  EXPECT_NE(h, nullptr);
  EXPECT_FALSE(UnregisterClassW(u"Once", nullptr));  // a window still uses it
  DestroyWindow(h);
  EXPECT_TRUE(UnregisterClassW(u"Once", nullptr));
  EXPECT_EQ(CreateWindowExW(0, u"Once", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
}

// Returning -1 from WM_CREATE makes CreateWindowExW destroy the window and return null.
LRESULT CALLBACK refusing_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_CREATE) return -1;
  return DefWindowProcW(h, m, wp, lp);
}

TEST_F(UserWindows, CreateFailsWhenWmCreateRefuses) {
  test_support::register_window_class(u"Refuses", refusing_proc);
  EXPECT_EQ(CreateWindowExW(0, u"Refuses", u"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                            nullptr),
            nullptr);
  // The half-made window has to be gone too, not merely left out of the result; one that stayed
  // would keep the class in use.
  EXPECT_EQ(FindWindowW(u"Refuses", nullptr), nullptr);
  UnregisterClassW(u"Refuses", nullptr);
}

// SetFocus moves the focus with WM_KILLFOCUS to the old and WM_SETFOCUS to
// the new window.
TEST_F(UserWindows, FocusMessages) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  HWND child = CreateWindowExW(0, recording_class(), u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, h,
                               nullptr, nullptr, nullptr);
  take_rows();
  // From here on only the child's messages are logged; without the filter, the parent's own focus
  // messages would stand among the expected rows.
  log().only = child;
  EXPECT_EQ(SetFocus(child), h);
  // The wParam names the other window: the one that lost the focus in WM_SETFOCUS, the one that
  // gains it in WM_KILLFOCUS. Here both are h.
  const Rows got_focus = {{WM_SETFOCUS, sent, reinterpret_cast<WPARAM>(h), 0, true}};
  EXPECT_EQ(take_rows(), got_focus);
  SetFocus(h);
  const Rows lost = {{WM_KILLFOCUS, sent, reinterpret_cast<WPARAM>(h), 0, true}};
  EXPECT_EQ(take_rows(), lost);
  EnableWindow(child, FALSE);
  // A disabled window cannot take the focus: the call returns null and the focus stays where it
  // was.
  EXPECT_EQ(SetFocus(child), nullptr);
  EXPECT_EQ(GetFocus(), h);
}

// A key goes to the focus window; TranslateMessage adds WM_CHAR after the
// key-down, before the key-up.
TEST_F(UserWindows, KeysAndCharacters) {
  HWND h = make_window();
  ShowWindow(h, SW_SHOW);
  pump();
  take_rows();
  // Both events are queued before the loop starts, so the expected order also shows that the
  // WM_CHAR from TranslateMessage overtakes a key-up that is already waiting.
  platform::input::key('A', true);
  platform::input::key('A', false);
  pump();
  // The 1 in lParam is the repeat count. The key-up adds bit 30 (the key was down) and bit 31 (it
  // is being released), which makes 0xC0000001. No Shift is held, so the key 'A' gives the
  // character 'a'.
  const Rows expected = {{WM_KEYDOWN, posted, 'A', 1, true},
                         {WM_CHAR, posted, 'a', 1, true},
                         {WM_KEYUP, posted, 'A', static_cast<LPARAM>(0xC0000001u), true}};
  EXPECT_EQ(take_rows(), expected);
  platform::input::key(VK_CONTROL, true);
  // A held key sets the top bit of the SHORT, hence the test for a negative value. The state
  // follows the input at once, without a pump() in between.
  EXPECT_LT(GetAsyncKeyState(VK_CONTROL), 0);
  platform::input::key(VK_CONTROL, false);
  EXPECT_EQ(GetAsyncKeyState(VK_CONTROL), 0);
}

// A click lands on the child under it, in the child's coordinates.
TEST_F(UserWindows, MouseGoesToTheChildUnderThePoint) {
  HWND h = make_window(WS_POPUP | WS_VISIBLE, 100, 100);
  HWND child = CreateWindowExW(0, recording_class(), u"", WS_CHILD | WS_VISIBLE, 50, 50, 20, 20, h,
                               nullptr, nullptr, nullptr);
  pump();
  take_rows();
  log().only = child;
  // The child covers 50 to 69 in both directions, so 55,57 hits it at 5,7. The press at 10,10
  // belongs to the parent and the filter keeps it out of the log.
  platform::input::mouse_button(h, {55, 57}, platform::input::Button::left, true);
  platform::input::mouse_button(h, {55, 57}, platform::input::Button::left, false);
  platform::input::mouse_button(h, {10, 10}, platform::input::Button::left, true);
  pump();
  // The wParam is the button state after the event: MK_LBUTTON for the press, 0 for the release.
  const Rows expected = {{WM_LBUTTONDOWN, posted, MK_LBUTTON, MAKELPARAM(5, 7), true},
                         {WM_LBUTTONUP, posted, 0, MAKELPARAM(5, 7), true}};
  EXPECT_EQ(take_rows(), expected);
  POINT p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 10);
  // Matches the last press, so that the test does not end with the button held down.
  platform::input::mouse_button(h, {10, 10}, platform::input::Button::left, false);
}

// ShowCursor changes a count, and the cursor shows while that is 0 or more. Two hides bring it to
// -2, so a single show (-1) is not enough. The calls balance and leave the count where it began.
TEST_F(UserWindows, ShowCursorCounts) {
  EXPECT_EQ(ShowCursor(FALSE), -1);
  EXPECT_FALSE(headless().cursor_visible());
  EXPECT_EQ(ShowCursor(FALSE), -2);
  EXPECT_EQ(ShowCursor(TRUE), -1);
  EXPECT_FALSE(headless().cursor_visible());
  EXPECT_EQ(ShowCursor(TRUE), 0);
  EXPECT_TRUE(headless().cursor_visible());
}

TEST_F(UserWindows, ScreenSaverSwitches) {
  // Starts as FALSE so that the TRUE expected below can only have been written by the call.
  BOOL on = FALSE;
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &on, 0));
  EXPECT_TRUE(on);
  // A setter takes its value in the second argument; a getter writes through the third, which is
  // why the getter with a null pointer further down has to fail.
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETSCREENSAVEACTIVE, FALSE, nullptr, SPIF_SENDCHANGE));
  SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, &on, 0);
  EXPECT_FALSE(on);
  ASSERT_TRUE(SystemParametersInfoW(SPI_SETPOWEROFFACTIVE, FALSE, nullptr, 0));
  SystemParametersInfoW(SPI_GETPOWEROFFACTIVE, 0, &on, 0);
  EXPECT_FALSE(on);
  EXPECT_FALSE(SystemParametersInfoW(SPI_GETSCREENSAVEACTIVE, 0, nullptr, 0));
  // A broadcast screen-saver command starts it once, however many windows.
  make_window(WS_POPUP);
  make_window(WS_POPUP);
  PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  // The lParam 2 asks for the display to be switched off, and the recorded event repeats the
  // number.
  PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  pump();
  int started = 0, power = 0;
  for (auto& e : headless().events()) {
    started += e == "screen-saver started";
    power += e == "monitor-power 2";
  }
  EXPECT_EQ(started, 1);
  EXPECT_EQ(power, 1);
}

TEST_F(UserWindows, MenusStateAndCommands) {
  HMENU bar = CreateMenu();
  HMENU sub = CreatePopupMenu();
  AppendMenuW(sub, MF_STRING, 100, u"&One");
  AppendMenuW(sub, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(sub, MF_STRING | MF_CHECKED, 101, u"&Two");
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), u"&File");
  EXPECT_EQ(GetMenuItemCount(sub), 3);
  EXPECT_EQ(GetSubMenu(bar, 0), sub);
  // By command, the search goes down into sub-menus, so the ids of sub are found through bar.
  EXPECT_EQ(GetMenuState(bar, 101, MF_BYCOMMAND), static_cast<UINT>(MF_CHECKED));
  // CheckMenuItem returns the state before the change: checked here, although the item is
  // unchecked afterwards.
  EXPECT_EQ(CheckMenuItem(bar, 101, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
  // By position, the separator counts as an item: One is 0, the separator 1 and Two 2.
  EXPECT_EQ(GetMenuState(sub, 2, MF_BYPOSITION), static_cast<UINT>(MF_UNCHECKED));
  EnableMenuItem(bar, 100, MF_BYCOMMAND | MF_GRAYED);
  EXPECT_EQ(GetMenuState(sub, 100, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(GetMenuState(sub, 1, MF_BYPOSITION) & MF_SEPARATOR, static_cast<UINT>(MF_SEPARATOR));
  EXPECT_EQ(GetMenuState(bar, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
  // Inserting at 0 moves the other items down one place, so the positions used above no longer
  // hold after this.
  InsertMenuW(sub, 0, MF_BYPOSITION | MF_STRING, 99, u"&Zero");
  EXPECT_EQ(GetMenuItemID(sub, 0), 99u);

  HWND h = make_window();
  // The window has its size already, so its client height must shrink from 561 to 561 - 19 = 542.
  // From here on the bar belongs to the window.
  SetMenu(h, bar);
  RECT r;
  GetClientRect(h, &r);
  EXPECT_EQ(r.bottom, 542);  // the bar took its height
  // A pop-up choice arrives as a posted WM_COMMAND.
  headless().queue_answer({platform::HeadlessBackend::AnswerKind::menu, u"", 101, 1});
  take_rows();
  EXPECT_TRUE(TrackPopupMenu(sub, TPM_RIGHTBUTTON, 10, 10, 0, h, nullptr));
  pump();
  bool command = false;
  for (auto& row : take_rows()) command |= row == Row{WM_COMMAND, posted, 101, 0, true};
  EXPECT_TRUE(command);
  // Dismissed: no command; with TPM_RETURNCMD the id is the result.
  EXPECT_TRUE(TrackPopupMenu(sub, 0, 0, 0, 0, h, nullptr));
  headless().queue_answer({platform::HeadlessBackend::AnswerKind::menu, u"", 99, 2});
  EXPECT_EQ(TrackPopupMenu(sub, TPM_RETURNCMD, 0, 0, 0, h, nullptr), 99);
  DestroyWindow(h);
  EXPECT_FALSE(IsMenu(bar));  // destroyed with its window
  // The sub-menu belongs to the bar and is destroyed along with it.
  EXPECT_FALSE(IsMenu(sub));
}

TEST_F(UserWindows, LoadMenuFromTheResourceTable) {
  // Static, so that the address handed to set_resource_table stays valid.
  static const platform::ResourceTable table{
      .menus = {{202,
                 {platform::menu_popup(u"&Program",
                                       {platform::menu_item(u"&Konec", 32768),
                                        platform::menu_separator(),
                                        platform::menu_item(u"&Grey", 32769, platform::kMenuGrayed)})}}},
  };
  platform::set_resource_table(&table);
  HMENU m = LoadMenuW(nullptr, MAKEINTRESOURCEW(202));
  // Taken away as soon as the menu is made: the checks below read the loaded menu with no table
  // set, and later tests do not meet this one.
  platform::set_resource_table(nullptr);
  ASSERT_NE(m, nullptr);
  HMENU sub = GetSubMenu(m, 0);
  ASSERT_NE(sub, nullptr);
  EXPECT_EQ(GetMenuItemCount(sub), 3);
  // 32768 does not fit a signed 16-bit number; the id must come back unsigned and not
  // sign-extended.
  EXPECT_EQ(GetMenuItemID(sub, 0), 32768u);
  WCHAR text[32];
  GetMenuStringW(sub, 32768, text, 32, MF_BYCOMMAND);
  EXPECT_EQ(std::u16string(text), u"&Konec");
  EXPECT_EQ(GetMenuState(sub, 32769, MF_BYCOMMAND), static_cast<UINT>(MF_GRAYED));
  EXPECT_EQ(LoadMenuW(nullptr, MAKEINTRESOURCEW(999)), nullptr);
  DestroyMenu(m);
}

TEST_F(UserWindows, DroppedFiles) {
  HWND h = make_window(WS_POPUP | WS_VISIBLE, 50, 50);
  // The window has not called DragAcceptFiles yet, so this drop must not reach it as a message.
  platform::input::drop_files(h, {1, 1}, {u"/a.jpg"});
  pump();
  for (auto& r : take_rows()) EXPECT_NE(r.message, static_cast<UINT>(WM_DROPFILES));
  DragAcceptFiles(h, TRUE);
  take_rows();
  platform::input::drop_files(h, {3, 4}, {u"/a.jpg", u"/b c.png"});
  MSG m;
  // The message is taken out and not dispatched, so the test itself holds the HDROP and has to end
  // it with DragFinish.
  ASSERT_TRUE(PeekMessageW(&m, h, WM_DROPFILES, WM_DROPFILES, PM_REMOVE));
  HDROP drop = reinterpret_cast<HDROP>(m.wParam);
  // The index 0xFFFFFFFF asks for the number of files. With a real index and no buffer the result
  // is the length without the terminator, 8 for the second path.
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 2u);
  EXPECT_EQ(DragQueryFileW(drop, 1, nullptr, 0), 8u);
  WCHAR path[MAX_PATH];
  EXPECT_EQ(DragQueryFileW(drop, 1, path, MAX_PATH), 8u);
  EXPECT_EQ(std::u16string(path), u"/b c.png");
  // Two files have the indexes 0 and 1, so 2 is already past the end.
  EXPECT_EQ(DragQueryFileW(drop, 2, path, MAX_PATH), 0u);
  POINT p;
  EXPECT_TRUE(DragQueryPoint(drop, &p));
  EXPECT_EQ(p.y, 4);
  DragFinish(drop);
  // A finished handle must answer 0 files, no longer the 2 it held.
  EXPECT_EQ(DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0), 0u);
}

TEST_F(UserWindows, MessageBoxIsRecorded) {
  // No answer is queued, so the box returns IDOK by itself instead of waiting for a user.
  EXPECT_EQ(MessageBoxW(nullptr, u"Soubor nelze otevřít", u"Viewer", MB_OK | MB_ICONERROR), IDOK);
  ASSERT_EQ(headless().message_boxes().size(), 1u);
  EXPECT_EQ(headless().message_boxes()[0].text, u"Soubor nelze otevřít");
  EXPECT_EQ(headless().message_boxes()[0].caption, u"Viewer");
}

}  // namespace

namespace {

LRESULT CALLBACK min_track_proc(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  if (m == WM_GETMINMAXINFO) {
    auto* mmi = reinterpret_cast<MINMAXINFO*>(lp);
    // The minimum is an outer size: 512 of client width plus a frame of 8 on both sides makes 528.
    mmi->ptMinTrackSize.x = 512 + 2 * GetSystemMetrics(SM_CXFRAME);
    mmi->ptMinTrackSize.y = 350;
  }
  return DefWindowProcW(h, m, wp, lp);
}

// The user sizes the window below its minimum tracking size: it stays at the
// minimum.
TEST_F(UserWindows, UserSizingKeepsTheMinimumTrackingSize) {
  test_support::register_window_class(u"MinTrack", min_track_proc);
  HWND h = CreateWindowExW(0, u"MinTrack", u"", WS_OVERLAPPEDWINDOW, 0, 0, 540, 600, nullptr,
                           nullptr, nullptr, nullptr);
  // resized() takes a client size. 100 x 100 would be 116 x 139 outside, below both minimums, so
  // the window stops at 528 x 350. The later 600 x 500 is 616 x 539 outside, above them, and is
  // taken unchanged.
  platform::input::resized(h, {100, 100});
  RECT r;
  GetWindowRect(h, &r);
  EXPECT_EQ(r.right - r.left, 528);
  EXPECT_EQ(r.bottom - r.top, 350);
  platform::input::resized(h, {600, 500});
  GetClientRect(h, &r);
  EXPECT_EQ(r.right, 600);
  EXPECT_EQ(r.bottom, 500);
  DestroyWindow(h);
  UnregisterClassW(u"MinTrack", nullptr);
}

TEST_F(UserWindows, SleepMovesTheVirtualClock) {
  DWORD t = GetTickCount();
  Sleep(400);
  // Exactly 400 can be expected because the clock is virtual; on a real one, a sleep may last
  // longer. The unsigned difference stays right even if the counter wraps.
  EXPECT_EQ(GetTickCount() - t, 400u);
}

}  // namespace

namespace {

TEST_F(UserWindows, DisplayModesListAndChange) {
  DEVMODEW m{};
  m.dmSize = sizeof m;
  // Width, height, bits per pixel and refresh rate. The index in the vector is the mode's number,
  // which the search below passes back to fetch the mode again.
  std::vector<std::tuple<DWORD, DWORD, DWORD, DWORD>> modes;
  for (DWORD i = 0; EnumDisplaySettingsExW(nullptr, i, &m, EDS_RAWMODE); ++i)
    modes.emplace_back(m.dmPelsWidth, m.dmPelsHeight, m.dmBitsPerPel, m.dmDisplayFrequency);
  ASSERT_FALSE(modes.empty());
  // Modes are numbered from 0, so the count itself is the first number without a mode.
  EXPECT_FALSE(EnumDisplaySettingsExW(nullptr, static_cast<DWORD>(modes.size()), &m, 0));
  // Switch to 800 x 600 x 16 at 60 Hz, stored.
  bool found = false;
  for (DWORD i = 0; i < modes.size(); ++i) {
    // Other modes are skipped before the call, because a call for one of them would overwrite m,
    // and m must still hold the match when ChangeDisplaySettingsW gets it.
    if (modes[i] != std::make_tuple(800u, 600u, 16u, 60u)) continue;
    ASSERT_TRUE(EnumDisplaySettingsExW(nullptr, i, &m, 0));
    found = true;
  }
  ASSERT_TRUE(found);
  HWND h = make_window(WS_POPUP);
  take_rows();
  m.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  EXPECT_EQ(ChangeDisplaySettingsW(&m, CDS_UPDATEREGISTRY), DISP_CHANGE_SUCCESSFUL);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
  // The wParam is the new colour depth and the lParam the new screen size. The message is sent, so
  // it is in the log without a pump().
  const Rows told = {{WM_DISPLAYCHANGE, sent, 16, MAKELPARAM(800, 600), true}};
  EXPECT_EQ(take_rows(), told);
  DEVMODEW cur{};
  ASSERT_TRUE(EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &cur));
  EXPECT_EQ(cur.dmBitsPerPel, 16u);
  // The rest of m is the mode accepted just above, so the width alone causes the refusal.
  m.dmPelsWidth = 801;
  EXPECT_EQ(ChangeDisplaySettingsW(&m, 0), DISP_CHANGE_BADMODE);
  (void)h;
}

// A pop-up tool window of no size, only ever minimised, is the main window
// all the same (the tray program's).
TEST_F(UserWindows, MinimisedPopupIsTheMainWindow) {
  HWND dummy = make_window(WS_POPUP);  // created first, never shown
  HWND h = make_window(WS_POPUP, 0, 0, WS_EX_TOOLWINDOW);
  SendMessageW(h, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(h));
  // Creation order alone would pick dummy; a window that is minimised has to win over one that was
  // never shown.
  EXPECT_EQ(platform::user::main_window(), h);
  EXPECT_NE(platform::user::main_window(), dummy);
  DestroyWindow(h);
  EXPECT_EQ(platform::user::main_window(), dummy);  // the first window left
}

}  // namespace
