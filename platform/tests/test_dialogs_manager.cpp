/*
 * Runs modal and modeless dialogs from the test templates on a headless screen and checks layout,
 * keyboard handling, notifications, item text and painting. A modal test passes a list of steps to
 * run(), which returns once the dialog has ended; the steps are called one at a time when the
 * message loop is idle. Input made in one step is therefore handled before the next step looks at
 * its effect. The dialog procedure notes what it receives in seen(), which the tests read
 * afterwards. Values taken from live windows are copied out by a step, since those windows are
 * gone when run() returns.
 */
#include <platform/gdi.h>

#include "dialog_test_support.h"

using namespace dialog_test;
using platform::input::key;

namespace {

// Puts in the key going down and up. The message loop handles them after the calling step has
// returned, so the result has to be checked in a later step.
void press(UINT vk) {
  key(vk, true);
  key(vk, false);
}

RECT rect_in_dialog(HWND dialog, HWND control) {
  RECT r;
  GetWindowRect(control, &r);
  // A null source window means screen coordinates, which is what GetWindowRect gives. The RECT is
  // passed as two points, its top left and bottom right corners.
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&r), 2);
  return r;
}

struct Placed {
  int id;
  RECT px;
};

}  // namespace

// The template's dialog units become pixels through base units 6 x 13; the
// controls come in template order, which is the tab order.
TEST_F(DialogTest, ControlsSitAtTheirPixelPositionsInTabOrder) {
  std::vector<Placed> placed;
  RECT client{};
  RECT outer{};
  run(202, {[&](HWND d) {
        GetClientRect(d, &client);
        GetWindowRect(d, &outer);
        // GetWindow follows the sibling order, so the position in the vector is what tests the tab
        // order. Ids are cut to a signed 16-bit value so that IDC_STATIC compares as -1 whether it
        // comes back as 65535 or as -1.
        for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
          placed.push_back({static_cast<int>(static_cast<short>(GetDlgCtrlID(c))), rect_in_dialog(d, c)});
        EndDialog(d, IDOK);
      }});
  EXPECT_EQ(client.right, 365);  // 243 * 6 / 4 = 364.5
  EXPECT_EQ(client.bottom, 101);  // 62 * 13 / 8 = 100.75
  // DS_CENTER: centred on the 1024 x 768 work area.
  EXPECT_NEAR(outer.left + (outer.right - outer.left) / 2, 512, 1);
  // One pixel of slack covers the halving of odd sizes.
  EXPECT_NEAR(outer.top + (outer.bottom - outer.top) / 2, 384, 1);
  // Position and size are rounded separately and then added. Button 203 shows the difference: y 41
  // gives 66.625, so 67, and height 14 gives 22.75, so 23, which puts the bottom at 90. Converting
  // the bottom edge 55 in one go would give 89.375, so 89.
  std::vector<Placed> expected = {
      {-1, {11, 15, 11 + 114, 15 + 13}},    // 7,9 76 x 8
      {201, {137, 11, 137 + 114, 11 + 23}}, // 91,7 76 x 14
      {202, {11, 41, 11 + 243, 41 + 16}},   // 7,25 162 x 10
      {203, {11, 67, 11 + 200, 67 + 23}},   // 7,41 133 x 14
      {204, {216, 68, 216 + 138, 68 + 20}}, // 144,42 92 x 12
      {IDOK, {279, 11, 279 + 75, 11 + 23}}, // 186,7 50 x 14
      {IDCANCEL, {279, 37, 279 + 75, 37 + 23}},
  };
  // A wrong count must stop the test here, because the loop below indexes placed by the size of
  // expected.
  ASSERT_EQ(placed.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(placed[i].id, expected[i].id) << i;
    EXPECT_TRUE(EqualRect(&placed[i].px, &expected[i].px))
        << "id " << expected[i].id << ": " << placed[i].px.left << "," << placed[i].px.top << ","
        << placed[i].px.right << "," << placed[i].px.bottom;
  }
}

TEST_F(DialogTest, InitialFocusIsTheFirstTabStop) {
  int focus = 0;
  run(202, {[&](HWND d) {
    focus = GetDlgCtrlID(GetFocus());
    EndDialog(d, IDOK);
  }});
  // WM_INITDIALOG's wParam is the first tab stop, and it gets the focus.
  EXPECT_EQ(seen().init_focus_id, 201);
  EXPECT_EQ(focus, 201);
}

// Tabbing into an edit selects its whole text.
TEST_F(DialogTest, TabbingIntoAnEditSelectsItsText) {
  // Both start at 9, a value the test does not expect, so an EM_GETSEL that wrote nothing would be
  // noticed.
  DWORD start = 9, end = 9;
  run(202, {[](HWND d) {
              SetDlgItemTextW(d, 201, u"15");
              SetFocus(GetDlgItem(d, IDCANCEL));
            },
            [](HWND) { press(VK_TAB); },
            [&](HWND d) {
              SendDlgItemMessageW(d, 201, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                                  reinterpret_cast<LPARAM>(&end));
              EndDialog(d, IDOK);
            }});
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 2u);
}

// Enter in a single-line edit presses the default button, IDOK.
TEST_F(DialogTest, EnterInAnEditEndsWithTheDefaultButton) {
  // No step ends this dialog. The Enter has to arrive as an IDOK command, on which
  // recording_dialog calls EndDialog; otherwise run() would not return.
  INT_PTR result = run(202, {[](HWND) { press(VK_RETURN); }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen().from(IDOK), std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)});
}

TEST_F(DialogTest, EscapeAndTheCloseBoxGiveCancelWithCodeZero) {
  EXPECT_EQ(run(202, {[](HWND) { press(VK_ESCAPE); }}), IDCANCEL);
  // A bare IDCANCEL is the id in the low word and notification code 0 in the high word. The
  // one-element vector also rules out a second command.
  EXPECT_EQ(seen().from(IDCANCEL), std::vector<WPARAM>{IDCANCEL});
  // Both runs write to the same record, and SetUp clears it just once per test.
  seen() = Seen{};
  EXPECT_EQ(run(202, {[](HWND d) { platform::input::close(d); }}), IDCANCEL);
  EXPECT_EQ(seen().from(IDCANCEL), std::vector<WPARAM>{IDCANCEL});
}

TEST_F(DialogTest, TabWalksTheTabStopsAndWraps) {
  std::vector<int> order;
  // Notes the focus in a step of its own, between key presses, so that the preceding Tab has
  // already been handled.
  auto note = [&](HWND) { order.push_back(GetDlgCtrlID(GetFocus())); };
  run(202, {note, [](HWND) { press(VK_TAB); }, note, [](HWND) { press(VK_TAB); }, note,
            [](HWND) { press(VK_TAB); }, note, [](HWND) { press(VK_TAB); }, note,
            [](HWND) { press(VK_TAB); }, note,
            [](HWND) {
              // Shift has to be down while Tab is handled as a key press, and is let go in the
              // same step so that it does not stay held. From 201 the backward move wraps to
              // IDCANCEL, the last entry expected.
              key(VK_SHIFT, true);
              press(VK_TAB);
              key(VK_SHIFT, false);
            },
            note, [](HWND d) { EndDialog(d, IDOK); }});
  // Statics and the owner-drawn swatch are no tab stops.
  std::vector<int> expected = {201, 202, 203, IDOK, IDCANCEL, 201, IDCANCEL};
  EXPECT_EQ(order, expected);
}

// Enter on a focused push button presses that button, not the default one.
TEST_F(DialogTest, EnterOnAFocusedButtonPressesIt) {
  // Button 203 does not end the dialog, so a third step has to. Had Enter gone to the default
  // button, an IDOK command would be on record.
  run(202, {[](HWND d) { SetFocus(GetDlgItem(d, 203)); }, [](HWND) { press(VK_RETURN); },
            [](HWND d) { EndDialog(d, IDOK); }});
  EXPECT_EQ(seen().from(203), std::vector<WPARAM>{MAKEWPARAM(203, BN_CLICKED)});
  EXPECT_TRUE(seen().from(IDOK).empty());
}

// Enter in an ES_WANTRETURN multi-line edit is a new line; elsewhere it
// presses the default button.
TEST_F(DialogTest, WantReturnEditTakesEnterAsANewLine) {
  std::u16string text;
  // The same key is pressed twice with different focus: in the edit it adds "\r\n" and the dialog
  // goes on, on the OK button it ends the dialog. The text is read in between.
  INT_PTR result = run(201, {[](HWND d) { SetFocus(GetDlgItem(d, 201)); },
                             [](HWND) { press(VK_RETURN); },
                             [&](HWND d) {
                               WCHAR buf[32] = {};
                               GetDlgItemTextW(d, 201, buf, 32);
                               text = buf;
                               SetFocus(GetDlgItem(d, IDOK));
                             },
                             [](HWND) { press(VK_RETURN); }});
  EXPECT_EQ(text, u"\r\n");
  EXPECT_EQ(result, IDOK);
}

TEST_F(DialogTest, OwnerIsDisabledWhileTheDialogRuns) {
  HWND owner = make_window();
  ShowWindow(owner, SW_SHOW);
  // Starts as TRUE so that the FALSE expected below can only come from the step.
  BOOL enabled_inside = TRUE;
  HWND owner_seen = nullptr;
  run(202,
      {[&](HWND d) {
        enabled_inside = IsWindowEnabled(owner);
        owner_seen = GetWindow(d, GW_OWNER);
        EndDialog(d, IDOK);
      }},
      owner);
  EXPECT_FALSE(enabled_inside);
  EXPECT_EQ(owner_seen, owner);
  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_EQ(GetActiveWindow(), owner);
}

TEST_F(DialogTest, MissingTemplateFailsWithMinusOne) {
  // The table has no template 999. The modal call reports that as -1, the modeless one as a null
  // handle, and no dialog procedure or step is needed.
  EXPECT_EQ(DialogBoxParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, recording_dialog, 0), -1);
  EXPECT_EQ(CreateDialogParamW(nullptr, MAKEINTRESOURCEW(999), nullptr, recording_dialog, 0),
            nullptr);
  EXPECT_FALSE(EndDialog(nullptr, 1));
}

// The owner-drawn static asks its dialog to paint it; what the dialog draws
// is what the control shows.
TEST_F(DialogTest, OwnerDrawnStaticGetsDrawItem) {
  COLORREF shown = 0;
  RECT client{};
  run(203, {[&](HWND d) {
    HWND preview = GetDlgItem(d, 202);
    // RDW_UPDATENOW paints before the call returns, so WM_DRAWITEM has been answered by the time
    // the pixel is read.
    RedrawWindow(preview, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    GetClientRect(preview, &client);
    HDC dc = GetDC(preview);
    shown = GetPixel(dc, 10, 10);
    ReleaseDC(preview, dc);
    EndDialog(d, IDOK);
  }});
  // Without a draw the copied DRAWITEMSTRUCT would be empty and the checks after this would mean
  // nothing.
  ASSERT_GT(seen().draws, 0);
  EXPECT_EQ(seen().draw.CtlType, static_cast<UINT>(ODT_STATIC));
  EXPECT_EQ(seen().draw.CtlID, 202u);
  EXPECT_EQ(seen().draw.itemAction, static_cast<UINT>(ODA_DRAWENTIRE));
  EXPECT_TRUE(EqualRect(&seen().draw.rcItem, &client));
  EXPECT_EQ(client.right, 291);   // 194 * 1.5
  EXPECT_EQ(client.bottom, 202);  // 124 * 13 / 8 = 201.5
  // Blue is the colour recording_dialog fills the item with, so the pixel shows that its drawing
  // reached the control's own surface.
  EXPECT_EQ(shown, RGB(0, 0, 255));
}

// A dialog without DS_CENTER sits at its template position, in pixels.
TEST_F(DialogTest, UncentredDialogUsesItsTemplatePosition) {
  RECT outer{};
  run(203, {[&](HWND d) {
    GetWindowRect(d, &outer);
    EndDialog(d, IDOK);
  }});
  EXPECT_EQ(outer.left, 15);  // 10 du
  EXPECT_EQ(outer.top, 33);   // 20 du = 32.5
}

TEST_F(DialogTest, ItemNumbersFollowThePlatformRules) {
  // A failed conversion gives 0 as well as ok FALSE, and only the flag tells it from a real zero.
  // The value is compared as UINT, so -5 is held as its two's complement bits.
  struct Case {
    const char16_t* text;
    BOOL is_signed;
    UINT value;
    BOOL ok;
  } cases[] = {
      {u"", FALSE, 0, FALSE},          {u"abc", FALSE, 0, FALSE},
      {u"12a", FALSE, 0, FALSE},       {u" 42", FALSE, 42, TRUE},
      {u"-5", TRUE, static_cast<UINT>(-5), TRUE},
      {u"-5", FALSE, 0, FALSE},        {u"4294967296", FALSE, 0, FALSE},
      {u"999", FALSE, 999, TRUE},
  };
  run(202, {[&](HWND d) {
    for (auto& c : cases) {
      SetDlgItemTextW(d, 201, c.text);
      // 7 is neither TRUE nor FALSE, so a flag left unwritten fails the comparison.
      BOOL ok = 7;
      EXPECT_EQ(GetDlgItemInt(d, 201, &ok, c.is_signed), c.value);
      EXPECT_EQ(ok, c.ok);
    }
    BOOL ok = TRUE;
    EXPECT_EQ(GetDlgItemInt(d, 4242, &ok, FALSE), 0u);  // no such control
    EXPECT_FALSE(ok);
    SetDlgItemInt(d, 201, static_cast<UINT>(-7), TRUE);
    // The flag pointer may be null when the caller does not want to know.
    EXPECT_EQ(GetDlgItemInt(d, 201, nullptr, TRUE), static_cast<UINT>(-7));
    EndDialog(d, IDOK);
  }});
}

TEST_F(DialogTest, TextBuffersThatAreNullOrSmallFailCleanly) {
  run(202, {[&](HWND d) {
    SetDlgItemTextW(d, 201, u"12345");
    EXPECT_EQ(GetDlgItemTextW(d, 201, nullptr, 10), 0u);
    // The filler shows whether a call wrote anything: with size 0 the first x has to survive.
    WCHAR small[3] = {u'x', u'x', u'x'};
    EXPECT_EQ(GetDlgItemTextW(d, 201, small, 0), 0u);
    EXPECT_EQ(small[0], u'x');
    // The size counts the terminator, so three units hold "12" and a null. The return value is
    // what was copied, while the length asked for below is still the full 5.
    EXPECT_EQ(GetDlgItemTextW(d, 201, small, 3), 2u);
    EXPECT_EQ(std::u16string(small), u"12");
    EXPECT_EQ(GetWindowTextLengthW(GetDlgItem(d, 201)), 5);
    EXPECT_EQ(GetDlgItemTextW(d, 4242, small, 3), 0u);
    // For a control that does not exist the buffer is emptied, so the "12" from before does not
    // pass for its text.
    EXPECT_EQ(small[0], 0);
    EndDialog(d, IDOK);
  }});
}

TEST_F(DialogTest, CheckBoxClicksToggleAndNotify) {
  UINT after_click = 9, after_check = 9;
  run(202, {[&](HWND d) {
    // BM_CLICK acts like a user's click: it toggles the automatic check box and notifies the
    // dialog. CheckDlgButton just sets the state.
    SendDlgItemMessageW(d, 202, BM_CLICK, 0, 0);
    after_click = IsDlgButtonChecked(d, 202);
    CheckDlgButton(d, 202, BST_UNCHECKED);
    after_check = IsDlgButtonChecked(d, 202);
    EndDialog(d, IDOK);
  }});
  EXPECT_EQ(after_click, static_cast<UINT>(BST_CHECKED));
  EXPECT_EQ(after_check, static_cast<UINT>(BST_UNCHECKED));
  // One BN_CLICKED from the click, none from CheckDlgButton.
  EXPECT_EQ(seen().from(202), std::vector<WPARAM>{MAKEWPARAM(202, BN_CLICKED)});
}

// Appending lines the way the codec listing does leaves the caret after the
// last line.
TEST_F(DialogTest, MultiLineEditAppendedLineByLineEndsWithTheCaretAtTheEnd) {
  DWORD start = 1, end = 1;
  int length = 0;
  LRESULT lines = 0;
  run(201, {[&](HWND d) {
    // Selecting 0 to -1 takes the whole text, and a start of -1 then drops the selection with the
    // caret at the end. Without that second message EM_REPLACESEL would overwrite the listing
    // instead of adding to it.
    for (const char16_t* line : {u"** Dekodéry GDI+ **", u"", u"Codec: BMP", u"Codec: JPEG"}) {
      SendDlgItemMessageW(d, 201, EM_SETSEL, 0, -1);
      SendDlgItemMessageW(d, 201, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      SendDlgItemMessageW(d, 201, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(line));
      SendDlgItemMessageW(d, 201, EM_SETSEL, 0, -1);
      SendDlgItemMessageW(d, 201, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      SendDlgItemMessageW(d, 201, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\r\n"));
    }
    SendDlgItemMessageW(d, 201, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                        reinterpret_cast<LPARAM>(&end));
    length = GetWindowTextLengthW(GetDlgItem(d, 201));
    lines = SendDlgItemMessageW(d, 201, EM_GETLINECOUNT, 0, 0);
    EndDialog(d, IDOK);
  }});
  EXPECT_EQ(length, 19 + 2 + 2 + 10 + 2 + 11 + 2);
  EXPECT_EQ(start, static_cast<DWORD>(length));
  EXPECT_EQ(end, static_cast<DWORD>(length));
  EXPECT_EQ(lines, 5);
}

// Typed text keeps to ES_NUMBER and the text limit.
TEST_F(DialogTest, TypingKeepsToDigitsOnlyAndTheLimit) {
  std::u16string text;
  std::vector<WPARAM> codes;
  run(202, {[&](HWND d) {
    HWND edit = GetDlgItem(d, 201);
    SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    SetFocus(edit);
    // Of these six characters a and b are refused as non-digits, 1, 2 and 3 fill the limit, and 4
    // is one too many, which brings EN_MAXTEXT. They are handled before the next step reads the
    // text.
    for (char16_t c : std::u16string(u"1a2b34")) platform::input::character(c);
  },
            [&](HWND d) {
              WCHAR buf[16] = {};
              GetDlgItemTextW(d, 201, buf, 16);
              text = buf;
              EndDialog(d, IDOK);
            }});
  EXPECT_EQ(text, u"123");
  bool maxtext = false;
  // The edit may send other notifications while it is typed into, so the code is searched for
  // instead of comparing the whole list.
  for (WPARAM w : seen().commands) maxtext |= w == MAKEWPARAM(201, EN_MAXTEXT);
  EXPECT_TRUE(maxtext);
}

TEST_F(DialogTest, ModelessDialogLivesUntilDestroyed) {
  HWND d = CreateDialogParamW(nullptr, MAKEINTRESOURCEW(203), nullptr, recording_dialog, 0);
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(IsWindowVisible(d));  // the template has no WS_VISIBLE
  EXPECT_NE(GetDlgItem(d, 204), nullptr);
  // 4 horizontal and 8 vertical units map to exactly one base unit each way, so the result is the
  // base size itself, 6 x 13.
  RECT r{0, 0, 4, 8};
  EXPECT_TRUE(MapDialogRect(d, &r));
  EXPECT_EQ(r.right, 6);
  EXPECT_EQ(r.bottom, 13);
  EXPECT_TRUE(DestroyWindow(d));
  // The handle is stale after DestroyWindow, and the mapping has to refuse it.
  EXPECT_FALSE(MapDialogRect(d, &r));
}

// The controls of a dialog draw with the dialog font.
TEST_F(DialogTest, ControlsGetTheDialogFont) {
  HFONT edit_font = nullptr, dialog_font = nullptr;
  run(202, {[&](HWND d) {
    edit_font = reinterpret_cast<HFONT>(SendDlgItemMessageW(d, 201, WM_GETFONT, 0, 0));
    dialog_font = reinterpret_cast<HFONT>(SendMessageW(d, WM_GETFONT, 0, 0));
    EndDialog(d, IDOK);
  }});
  // Two null fonts would also be equal, so this has to be checked first.
  EXPECT_NE(edit_font, nullptr);
  EXPECT_EQ(edit_font, dialog_font);
  EXPECT_EQ(edit_font, static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT)));
}

// Alt and the underlined letter press the button, even from an edit.
TEST_F(DialogTest, AccessKeyPressesItsButton) {
  INT_PTR result = run(201, {[](HWND d) { SetFocus(GetDlgItem(d, 201)); },
                             [](HWND) {
                               // Alt is held around the letter, which makes it an access key
                               // instead of text for the focused edit. The label "&Zavřít" marks
                               // the Z, and the virtual key of a letter is its capital.
                               key(VK_MENU, true);
                               press('Z');
                               key(VK_MENU, false);
                             }});
  EXPECT_EQ(result, IDOK);
  EXPECT_EQ(seen().from(IDOK), std::vector<WPARAM>{MAKEWPARAM(IDOK, BN_CLICKED)});
}

TEST_F(DialogTest, GetLineCopiesOneLineIntoASizedBuffer) {
  LRESULT n = -1, small = -1, beyond = -1;
  WCHAR line[16] = {};
  run(201, {[&](HWND d) {
    SetDlgItemTextW(d, 201, u"first\r\nsecond line");
    // EM_GETLINE reads the buffer's capacity from its first unit, so it must be stored before the
    // message is sent. The copied line has no terminator, which is why the string is built from
    // the returned count.
    line[0] = 16;
    n = SendDlgItemMessageW(d, 201, EM_GETLINE, 1, reinterpret_cast<LPARAM>(line));
    // A capacity of 3 cuts "first" to three units, and the count returned is what was copied, not
    // the length of the line.
    WCHAR tiny[4] = {3};
    small = SendDlgItemMessageW(d, 201, EM_GETLINE, 0, reinterpret_cast<LPARAM>(tiny));
    beyond = SendDlgItemMessageW(d, 201, EM_GETLINE, 5, reinterpret_cast<LPARAM>(tiny));
    EXPECT_EQ(SendDlgItemMessageW(d, 201, EM_GETLINE, 0, 0), 0);
    EndDialog(d, IDOK);
  }});
  EXPECT_EQ(n, 11);
  EXPECT_EQ(std::u16string(line, 11), u"second line");
  EXPECT_EQ(small, 3);
  EXPECT_EQ(beyond, 0);
}

// A long listing shows its end; the wheel scrolls back to the start.
TEST_F(DialogTest, LongMultiLineTextScrollsToTheCaretAndByTheWheel) {
  LRESULT after_append = -1, after_wheel = -1;
  run(201, {[&](HWND d) {
    HWND edit = GetDlgItem(d, 201);
    // Sixty line breaks make 61 lines. At 13 px at most 24 fit into 315 px, so with the last line
    // in view the first visible index is at least 37, well over the 30 asked for.
    for (int i = 0; i < 60; ++i) {
      SendMessageW(edit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      SendMessageW(edit, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"line\r\n"));
    }
    after_append = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    // A positive wheel delta scrolls towards the start, and index 0 is the first line.
    for (int i = 0; i < 30; ++i) SendMessageW(edit, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA), 0);
    after_wheel = SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0);
    EndDialog(d, IDOK);
  }});
  // 194 du high: 315 px, less the scroll bar and margins, 13 px a line.
  EXPECT_GT(after_append, 30);
  EXPECT_EQ(after_wheel, 0);
}

namespace {
// The leftmost and rightmost columns with text pixels of a static.
std::pair<int, int> ink_columns(HWND control) {
  // Paints at once, so the pixels read below belong to the control's present text and style.
  RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT r;
  GetClientRect(control, &r);
  HDC dc = GetDC(control);
  // The corner pixel stands for the background, so the text must not reach it. If no other colour
  // is found, both columns stay -1.
  COLORREF back = GetPixel(dc, 0, 0);
  int left = -1, right = -1;
  for (int x = 0; x < r.right; ++x)
    for (int y = 0; y < r.bottom; ++y)
      if (GetPixel(dc, x, y) != back) {
        if (left < 0) left = x;
        right = x;
      }
  ReleaseDC(control, dc);
  return {left, right};
}
// Finds a control by its exact text, for statics that share IDC_STATIC and so cannot be told apart
// by id. Texts longer than 63 units are cut off and do not match.
HWND child_with_text(HWND d, const char16_t* text) {
  for (HWND c = GetWindow(d, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    WCHAR buf[64] = {};
    GetWindowTextW(c, buf, 64);
    if (std::u16string(buf) == text) return c;
  }
  return nullptr;
}
}  // namespace

TEST_F(DialogTest, StaticTextsAlignLeftAndRight) {
  std::pair<int, int> left_text, right_text;
  int right_width = 0;
  run(203, {[&](HWND d) {
    HWND r = child_with_text(d, u"Název:");
    ASSERT_NE(r, nullptr);
    // A text this short fits into one half of the control, so its ink shows which side it is
    // aligned to.
    SetWindowTextW(r, u"ab");
    RECT rc;
    GetClientRect(r, &rc);
    right_width = rc.right;
    right_text = ink_columns(r);
    // Changes the alignment of the same control in place: the type bits are cleared before SS_LEFT
    // goes in, and ink_columns then repaints it.
    SetWindowLongW(r, GWL_STYLE, (GetWindowLongW(r, GWL_STYLE) & ~SS_TYPEMASK) | SS_LEFT);
    left_text = ink_columns(r);
    EndDialog(d, IDOK);
  }});
  // A control without ink gives -1, which would pass the upper bounds that follow.
  ASSERT_GE(left_text.first, 0);
  EXPECT_LE(left_text.first, 2);
  EXPECT_LT(left_text.second, right_width / 2);
  EXPECT_GE(right_text.second, right_width - 3);
  EXPECT_GT(right_text.first, right_width / 2);
}
