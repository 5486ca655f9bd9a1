// The shared main-window handlers, in a window's message map: the quit
// command closes the window by a posted WM_CLOSE, and its destruction ends
// the loop.
#include <gtest/gtest.h>

#include <vector>

#include "frame/main_window.h"
#include "frame/startup.h"

namespace {

constexpr WORD kKonec = 40001;

class Okno : public CWindowImpl<Okno>, public frame::MainWindowHandlers<Okno> {
 public:
  std::vector<UINT> seen;

  BEGIN_MSG_MAP(Okno)
    seen.push_back(uMsg);
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    COMMAND_ID_HANDLER(kKonec, OnKonec)
  END_MSG_MAP()
};

TEST(MainWindowHandlers, QuitCommandClosesTheWindowAndItsDestructionEndsTheLoop) {
  Okno okno;
  ASSERT_TRUE(frame::show_main_window(okno, 200, 100, u"", WS_OVERLAPPEDWINDOW));
  HWND window = okno.m_hWnd;

  // The command only posts the close.
  SendMessageW(window, WM_COMMAND, MAKEWPARAM(kKonec, 0), 0);
  EXPECT_TRUE(IsWindow(window));
  MSG msg;
  ASSERT_TRUE(PeekMessageW(&msg, window, WM_CLOSE, WM_CLOSE, PM_NOREMOVE));

  okno.seen.clear();
  bool quit = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      quit = true;
      EXPECT_EQ(msg.wParam, 0u);
      break;
    }
    DispatchMessageW(&msg);
  }
  EXPECT_TRUE(quit);
  EXPECT_FALSE(IsWindow(window));
  EXPECT_EQ(okno.m_hWnd, nullptr);
  // WM_CLOSE reached the window's default procedure, which destroyed it.
  ASSERT_FALSE(okno.seen.empty());
  EXPECT_EQ(okno.seen.front(), static_cast<UINT>(WM_CLOSE));
}

}  // namespace
