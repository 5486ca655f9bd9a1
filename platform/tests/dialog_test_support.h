// Dialog tests: a resource table with dialog templates, and modal dialogs
// run with steps that play the user's part whenever the dialog's loop is
// idle.
#pragma once

#include <deque>
#include <functional>

#include <platform/dialogs.h>
#include <platform/resources.h>

#include "user_test_support.h"

namespace dialog_test {

// Resource 202: the slideshow's settings dialog; 201: a listing with a
// multi-line edit; 203: an owner-drawn preview beside an edit.
const platform::ResourceTable& table();

struct Seen {
  std::vector<WPARAM> commands;  // wParam of each WM_COMMAND
  int init_focus_id = 0;  // of WM_INITDIALOG's wParam
  // The WM_COMMAND wParams from control `id`.
  std::vector<WPARAM> from(int id) const {
    std::vector<WPARAM> out;
    for (WPARAM w : commands)
      if (LOWORD(w) == id) out.push_back(w);
    return out;
  }
  DRAWITEMSTRUCT draw{};
  int draws = 0;
};
Seen& seen();

// Ends the dialog on IDOK and IDCANCEL (notification 0) with that id;
// records what it sees. Owner-drawn items are filled with pure blue.
INT_PTR CALLBACK recording_dialog(HWND h, UINT m, WPARAM wp, LPARAM lp);

class DialogTest : public user_test::UserTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Runs dialog `id` modally; `steps` run one at a time when its loop idles.
  INT_PTR run(UINT id, std::vector<std::function<void(HWND)>> steps, HWND owner = nullptr);
  HWND dialog_ = nullptr;

 private:
  std::deque<std::function<void(HWND)>> steps_;
};

// The dialog the test is running (the active dialog).
HWND current_dialog();

}  // namespace dialog_test
