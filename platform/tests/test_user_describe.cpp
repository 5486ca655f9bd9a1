// The description of windows and controls comes from the layer alone: a
// dialog made of the system controls, described without any backend's help.
#include <gtest/gtest.h>

#include <string>

#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/user.h>

#include "user/describe.h"

namespace {

// For a child window the menu argument carries the control id, so the int is widened to pointer
// size before the cast. The check is an EXPECT because ASSERT cannot be used in a function that
// returns a value.
HWND make(HWND parent, LPCWSTR cls, LPCWSTR text, DWORD style, int id, int x, int y, int w, int h) {
  HWND c = CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, x, y, w, h, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
  EXPECT_NE(c, nullptr);
  return c;
}

// Handles differ from run to run, so expected texts are built with the same hex formatting the
// description uses.
std::string handle(HWND h) { return platform::user::hex(reinterpret_cast<uintptr_t>(h)); }

// The dialog class and the controls, as a program gets them.
bool init_controls() {
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_LISTVIEW_CLASSES};
  return InitCommonControlsEx(&icc);
}

// Each control says what it shows: check boxes and radio buttons their
// state, push buttons none, list boxes and list views their rows; windows
// their place, visibility, enabled state, focus; texts are quoted.
TEST(Describe, ADialogsControlsSayWhatTheyShow) {
  ASSERT_TRUE(init_controls());
  // The dialog class is used here as an ordinary window class, without a template, so positions
  // and sizes are pixels. The quotes in the title test the escaping.
  HWND dlg = CreateWindowExW(0, u"#32770", u"Nastavení \"A\"", WS_POPUP | WS_VISIBLE, 10, 20, 300,
                             200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dlg, nullptr);
  // Child positions are relative to the dialog, while the description gives screen coordinates:
  // 5,5 in a dialog at 10,20 with size 100x14 becomes 15,25,115,39.
  HWND box = make(dlg, u"Button", u"Opakovat", BS_AUTOCHECKBOX, 101, 5, 5, 100, 14);
  HWND radio = make(dlg, u"Button", u"Náhodně", BS_AUTORADIOBUTTON, 102, 5, 20, 100, 14);
  HWND ok = make(dlg, u"Button", u"OK", BS_DEFPUSHBUTTON, IDOK, 200, 170, 90, 24);
  HWND list = make(dlg, u"ListBox", u"", 0, 103, 5, 40, 100, 60);
  HWND lv = make(dlg, WC_LISTVIEWW, u"", LVS_REPORT, 104, 110, 40, 180, 60);
  HWND edit = make(dlg, u"Edit", u"", 0, 105, 5, 110, 100, 20);
  // The backslash and the line break must come out escaped, or the label would spill over into a
  // second line.
  HWND label = make(dlg, u"Static", u"a\\b\nc", 0, 106, 5, 140, 100, 20);
  SendMessageW(box, BM_SETCHECK, BST_CHECKED, 0);
  for (auto t : {u"první", u"druhý"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  LVCOLUMNW col{};
  col.mask = LVCF_TEXT | LVCF_WIDTH;
  col.cx = 90;
  for (int i = 0; i < 2; ++i) {
    // The struct's text pointer is not const because the same struct also serves for reading;
    // inserting only reads it.
    col.pszText = const_cast<LPWSTR>(i ? u"Hodnota" : u"Název");
    SendMessageW(lv, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&col));
  }
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.pszText = const_cast<LPWSTR>(u"Šířka");
  SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  // A row whose second cell was never set shows it empty.
  item.pszText = const_cast<LPWSTR>(u"Výška");
  item.iItem = 1;
  SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  LVITEMW cell{};
  // The row travels in wParam and the column in iSubItem, so this fills the second cell of row 0
  // and leaves row 1 without one.
  cell.iSubItem = 1;
  cell.pszText = const_cast<LPWSTR>(u"640");
  SendMessageW(lv, LVM_SETITEMTEXTW, 0, reinterpret_cast<LPARAM>(&cell));
  // These last changes each show up in one field: the new text and focus=1 on the edit, enabled=0
  // on the button, visible=0 on the label. A hidden control is still listed.
  SetWindowTextW(edit, u"12");
  SetFocus(edit);
  EnableWindow(ok, FALSE);
  ShowWindow(label, SW_HIDE);

  // Children are indented by two spaces and list rows by four, with cells separated by a tab; row
  // 1 of the list view therefore ends in a bare tab. Controls come in the order of their creation.
  // The checked field appears for the check box and the radio button but not for the push button.
  std::string expected =
      "window " + handle(dlg) + " class=\"#32770\" id=0 text=\"Nastavení \\\"A\\\"\" rect=10,20,310,220 client=300x200 visible=1 enabled=1 active=1\n"
      "  window " + handle(box) + " class=\"Button\" id=101 text=\"Opakovat\" rect=15,25,115,39 client=100x14 visible=1 enabled=1 checked=1\n"
      "  window " + handle(radio) + " class=\"Button\" id=102 text=\"Náhodně\" rect=15,40,115,54 client=100x14 visible=1 enabled=1 checked=0\n"
      "  window " + handle(ok) + " class=\"Button\" id=1 text=\"OK\" rect=210,190,300,214 client=90x24 visible=1 enabled=0\n"
      "  window " + handle(list) + " class=\"ListBox\" id=103 text=\"\" rect=15,60,115,120 client=100x60 visible=1 enabled=1\n"
      "    row 0: první\n"
      "    row 1: druhý\n"
      "  window " + handle(lv) + " class=\"SysListView32\" id=104 text=\"\" rect=120,60,300,120 client=180x60 visible=1 enabled=1\n"
      "    row 0: Šířka\t640\n"
      "    row 1: Výška\t\n"
      "  window " + handle(edit) + " class=\"Edit\" id=105 text=\"12\" rect=15,130,115,150 client=100x20 visible=1 enabled=1 focus=1\n"
      "  window " + handle(label) + " class=\"Static\" id=106 text=\"a\\\\b\\nc\" rect=15,160,115,180 client=100x20 visible=0 enabled=1\n";
  // Searched for as a part, so other top-level windows in the description do not disturb the test.
  std::string text = platform::user::describe_windows();
  EXPECT_NE(text.find(expected), std::string::npos) << text << "\nexpected:\n" << expected;
  DestroyWindow(dlg);
  // The space after the handle keeps it from matching a longer handle that begins with the same
  // digits.
  EXPECT_EQ(platform::user::describe_windows().find(handle(dlg) + " "), std::string::npos);
}

// Menu bars: pop-ups with their items nested, separators, check and grey state.
TEST(Describe, MenuBarsListTheirItemsNested) {
  ASSERT_TRUE(init_controls());
  HMENU bar = CreateMenu();
  HMENU program = CreatePopupMenu();
  AppendMenuW(program, MF_STRING | MF_CHECKED, 40001, u"&Opakovat");
  AppendMenuW(program, MF_SEPARATOR, 0, nullptr);
  AppendMenuW(program, MF_STRING | MF_GRAYED, 40002, u"&Konec");
  // With MF_POPUP the id argument carries the submenu's handle instead of a command number, which
  // is why the description prints no number for a pop-up.
  AppendMenuW(bar, MF_POPUP, reinterpret_cast<UINT_PTR>(program), u"&Program");
  AppendMenuW(bar, MF_STRING, 40003, u"O \"programu\"");
  // For a window that is not a child, the same argument that carried a control id above takes the
  // menu bar. The window is never shown, yet its menu is described.
  HWND top = CreateWindowExW(0, u"#32770", u"", WS_POPUP, 0, 0, 100, 100, nullptr, bar, nullptr,
                             nullptr);
  ASSERT_NE(top, nullptr);
  // Each nesting level adds two spaces. Texts keep their ampersand as written, and quotes inside
  // them are escaped as in window texts.
  std::string expected = "menu of " + handle(top) +
                         "\n"
                         "  popup \"&Program\" checked=0 grayed=0\n"
                         "    item 40001 \"&Opakovat\" checked=1 grayed=0\n"
                         "    separator\n"
                         "    item 40002 \"&Konec\" checked=0 grayed=1\n"
                         "  item 40003 \"O \\\"programu\\\"\" checked=0 grayed=0\n";
  std::string text = platform::user::describe_menus();
  EXPECT_NE(text.find(expected), std::string::npos) << text;
  DestroyWindow(top);
}

}  // namespace
