// What the controls tell a backend that gives them native peers, and what
// they make of the peers' reports: focus and an edit's selection follow
// whichever side moved them.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <platform/dialogs.h>
#include <platform/resources.h>
#include <platform/user.h>

#include "backend/headless/headless_backend.h"
#include "controls/peer_protocol.h"
#include "dialog_test_support.h"

namespace {

using platform::controls::kPeerFocus;
using platform::controls::kPeerText;

// A headless screen whose controls all have peers, recording what they hear.
class PeerBackend : public platform::HeadlessBackend {
 public:
  // A yes for any control makes the layer treat it as having a peer, which is what brings the
  // calls below.
  bool peer_create(const platform::ControlPeerInfo&) override { return true; }
  void peer_set_text(HWND c, const std::u16string& t) override {
    // The range constructor narrows each UTF-16 unit to a char, so the log keeps plain ASCII text
    // exactly and nothing beyond it.
    calls.push_back("text " + id(c) + " " + std::string(t.begin(), t.end()));
  }
  void peer_set_selection(HWND c, int anchor, int caret) override {
    calls.push_back("sel " + id(c) + " " + std::to_string(anchor) + " " + std::to_string(caret));
  }
  void peer_focus(HWND c) override { calls.push_back("focus " + id(c)); }
  std::vector<std::string> take() {
    // Swapping with an empty vector hands over the log and clears it, so a test sees just what
    // came in since the last take().
    std::vector<std::string> c;
    c.swap(calls);
    return c;
  }
  std::vector<std::string> calls;

 private:
  static std::string id(HWND c) { return std::to_string(GetDlgCtrlID(c)); }
};

// Tab pressed and handled as a modeless dialog's loop does.
void tab(HWND dialog) {
  platform::input::key(VK_TAB, true);
  platform::input::key(VK_TAB, false);
  MSG m;
  // PeekMessageW returns when the queue is empty, so the loop ends without blocking.
  // IsDialogMessageW gets the first look: a key it uses for navigation must not be dispatched as
  // well.
  while (PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE))
    if (!IsDialogMessageW(dialog, &m)) {
      TranslateMessage(&m);
      DispatchMessageW(&m);
    }
}

INT_PTR CALLBACK quiet_dialog(HWND, UINT m, WPARAM, LPARAM) { return m == WM_INITDIALOG; }

class ControlPeers : public ::testing::Test {
 protected:
  void SetUp() override {
    auto b = std::make_unique<PeerBackend>();
    // The raw pointer is taken before the move gives ownership away. It is good until TearDown
    // puts the previous backend back.
    backend_ = b.get();
    previous_ = platform::set_backend(std::move(b));
    platform::set_resource_table(&dialog_test::table());
  }
  void TearDown() override {
    // The dialog goes first, while the backend that its controls were created under is still
    // installed.
    if (dialog_ && IsWindow(dialog_)) DestroyWindow(dialog_);
    platform::set_backend(std::move(previous_));
  }
  HWND open(UINT id) {
    dialog_ = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(id), nullptr, quiet_dialog, 0);
    EXPECT_NE(dialog_, nullptr);
    return dialog_;
  }
  PeerBackend* backend_ = nullptr;
  HWND dialog_ = nullptr;

 private:
  std::unique_ptr<platform::Backend> previous_;
};

TEST_F(ControlPeers, TheFirstFieldGetsItsTextSelectedAndThenTheFocus) {
  HWND d = open(202);
  SetDlgItemInt(d, 201, 125, FALSE);
  backend_->take();
  // Tab from the last button wraps to the interval field.
  SetFocus(GetDlgItem(d, IDCANCEL));
  backend_->take();
  tab(d);
  EXPECT_EQ(GetFocus(), GetDlgItem(d, 201));
  // "125" has three characters, hence the selection 0 to 3. The order counts too: the peer hears
  // of the selection before it gets the focus.
  EXPECT_EQ(backend_->take(), (std::vector<std::string>{"sel 201 0 3", "focus 201"}));
}

TEST_F(ControlPeers, FocusTakenByAPeerMovesTheLayersFocus) {
  HWND d = open(202);
  HWND field = GetDlgItem(d, 201), choose = GetDlgItem(d, 203);
  SetFocus(field);
  backend_->take();
  platform::input::peer_notify(choose, kPeerFocus, 0);
  EXPECT_EQ(GetFocus(), choose);
  // Reported again while it has the focus: nothing changes, nothing is told.
  platform::input::peer_notify(choose, kPeerFocus, 0);
  EXPECT_EQ(GetFocus(), choose);
  EXPECT_EQ(backend_->take(), (std::vector<std::string>{"focus 203"}));
}

TEST_F(ControlPeers, TheCaretOfAppendedLinesIsShownAtTheEnd) {
  HWND d = open(201);
  HWND listing = GetDlgItem(d, 201);
  backend_->take();
  // The first line goes in at 0 and makes the text 4 units long, "\r\n" counting as two. The
  // second goes in at 4 and ends at 8. Each insertion reports the text before the caret, because
  // the new caret position does not exist in the old text.
  for (const char16_t* line : {u"ab\r\n", u"cd\r\n"}) {
    int end = GetWindowTextLengthW(listing);
    SendMessageW(listing, EM_SETSEL, end, end);
    SendMessageW(listing, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
  }
  EXPECT_EQ(backend_->take(), (std::vector<std::string>{"sel 201 0 0", "text 201 ab\r\n", "sel 201 4 4",
                                                        "sel 201 4 4", "text 201 ab\r\ncd\r\n",
                                                        "sel 201 8 8"}));
}

TEST_F(ControlPeers, TextTypedIntoAPeerIsNotEchoedBack) {
  HWND d = open(202);
  HWND field = GetDlgItem(d, 201);
  backend_->take();
  platform::input::peer_notify(field, kPeerText, reinterpret_cast<LPARAM>(u"42"));
  EXPECT_EQ(GetDlgItemInt(d, 201, nullptr, FALSE), 42u);
  // The layer has taken over the text, as the 42 shows, yet neither a text nor a selection call
  // goes back to the peer that reported it.
  EXPECT_TRUE(backend_->take().empty());
}

}  // namespace
