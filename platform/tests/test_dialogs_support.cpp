/*
 * Supplies what the dialog tests share: three templates, a dialog procedure that records its
 * messages, and the fixture that plays a test's steps. run() queues the steps and enters the modal
 * loop, and the idle handler set in SetUp takes one step from the queue each time the loop has
 * nothing to do. The record behind seen() and the current dialog are global to the process, so
 * SetUp and TearDown reset them between tests.
 */
#include <platform/gdi.h>

#include "dialog_test_support.h"

namespace dialog_test {

using namespace platform::dlg;

const platform::ResourceTable& table() {
  // Built on first use and kept to the end of the process, so the pointer handed to the platform
  // stays valid. Positions and sizes are in dialog units. Control ids are reused between
  // templates: 202 is a check box in dialog 202 and an owner-drawn static in dialog 203.
  static const platform::ResourceTable t{
      .dialogs =
          {
              {202,
               u"Dialog",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
               0,
               u"MS Shell Dlg",
               8,
               0,
               0,
               243,
               62,
               {
                   ltext(u"Interval (v sekundách):", IDC_STATIC, 7, 9, 76, 8),
                   edittext(201, 91, 7, 76, 14, ES_NUMBER | ES_AUTOHSCROLL),
                   autocheckbox(u"Cyklicky opakovat až do stisku klávesy <Esc>", 202, 7, 25, 162, 10),
                   pushbutton(u"Vybrat barvu pozadí", 203, 7, 41, 133, 14),
                   control(u"", 204, u"Static", SS_OWNERDRAW, 144, 42, 92, 12),
                   defpushbutton(u"OK", IDOK, 186, 7, 50, 14),
                   pushbutton(u"Storno", IDCANCEL, 186, 23, 50, 14),
               }},
              {201,
               u"Dialog",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER,
               0,
               u"MS Shell Dlg",
               8,
               0,
               0,
               297,
               225,
               {
                   defpushbutton(u"&Zavřít", IDOK, 240, 204, 50, 14),
                   edittext(201, 7, 7, 283, 194,
                            ES_MULTILINE | ES_AUTOHSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_HSCROLL),
                   ltext(u"autor", IDC_STATIC, 7, 210, 153, 8),
               }},
              {203,
               u"Náhled",
               WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME,
               0,
               u"MS Shell Dlg",
               8,
               10,
               20,
               263,
               193,
               {
                   defpushbutton(u"Konec", IDOK, 206, 114, 50, 14),
                   control(u"", 202, u"STATIC", SS_OWNERDRAW, 7, 7, 194, 124),
                   rtext(u"Název:", IDC_STATIC, 7, 140, 35, 8),
                   edittext(204, 45, 137, 211, 14, ES_AUTOHSCROLL),
               }},
          },
  };
  return t;
}

Seen& seen() {
  static Seen s;
  return s;
}

INT_PTR CALLBACK recording_dialog(HWND h, UINT m, WPARAM wp, LPARAM lp) {
  switch (m) {
    case WM_INITDIALOG:
      seen().init_focus_id = GetDlgCtrlID(reinterpret_cast<HWND>(wp));
      // TRUE leaves the focus to the control named in wParam; FALSE would mean that the procedure
      // had set it itself.
      return TRUE;
    case WM_COMMAND:
      // Recorded before the dialog is ended, so the closing command is in the list too.
      seen().commands.push_back(wp);
      // Code 0 covers a button's BN_CLICKED as well as the plain IDCANCEL of Escape and the close
      // box. Other notifications do not end the dialog.
      if ((LOWORD(wp) == IDOK || LOWORD(wp) == IDCANCEL) && HIWORD(wp) == 0)
        EndDialog(h, LOWORD(wp));
      return TRUE;
    case WM_DRAWITEM: {
      auto* dis = reinterpret_cast<DRAWITEMSTRUCT*>(lp);
      // Copied because the structure is valid only while the message is handled. The same goes for
      // the hDC inside the copy.
      seen().draw = *dis;
      ++seen().draws;
      HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
      FillRect(dis->hDC, &dis->rcItem, blue);
      DeleteObject(blue);
      return TRUE;
    }
  }
  return FALSE;
}

namespace {
HWND running = nullptr;
}

HWND current_dialog() { return running; }

void DialogTest::SetUp() {
  UserTest::SetUp();
  platform::set_resource_table(&table());
  seen() = Seen{};
  headless().set_idle_handler([this] {
    // False tells the caller that there was nothing left to do.
    if (steps_.empty()) return false;
    // The step leaves the queue before it is called, so a handler call nested inside it would go
    // on with the next step and not repeat this one.
    auto step = std::move(steps_.front());
    steps_.pop_front();
    HWND active = GetActiveWindow();
    // With no active window the step gets the dialog seen last.
    running = active ? active : running;
    step(running);
    return true;
  });
}

void DialogTest::TearDown() {
  // The handler captures this fixture and must be gone before the fixture is.
  headless().set_idle_handler(nullptr);
  platform::set_resource_table(nullptr);
  running = nullptr;
  UserTest::TearDown();
}

INT_PTR DialogTest::run(UINT id, std::vector<std::function<void(HWND)>> steps, HWND owner) {
  // Replaces whatever an earlier run left over, so steps do not spill into the next dialog.
  steps_.assign(steps.begin(), steps.end());
  return DialogBoxParamW(nullptr, MAKEINTRESOURCEW(id), owner, recording_dialog, 0);
}

}  // namespace dialog_test
