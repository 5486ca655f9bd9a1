// A dialog program for the end-to-end tests: modal dialog 201 of its own
// resources with a label, an edit, a check box, a list box, a report list view
// and OK / Cancel. On stdout: "rect ID LEFT TOP RIGHT BOTTOM" for each control
// (client coordinates of the dialog, as the dialog manager placed it), then one
// line per notification, and "ok TEXT check=N list=N view=N" when OK ends it.
#include <string>

#include <platform/commctrl.h>
#include <platform/dialogs.h>
#include <platform/resources.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "probe_common.h"

using probe::num;
using probe::say;

namespace {

// Shows one modal dialog and reports its layout and notifications as lines of text. During
// WM_INITDIALOG proc fills the lists, prints the rectangles and then says "ready", so a reader
// that has seen that line has the whole layout. Later messages are reported as they arrive, until
// OK or Cancel prints the final state and ends the dialog. The value given to EndDialog comes back
// in wWinMain as the closing "end" line.
constexpr int kEdit = 100, kCheck = 101, kList = 102, kView = 103;

void fill(HWND dlg) {
  for (const char16_t* s : {u"jedna", u"dva", u"tři"})
    SendDlgItemMessageW(dlg, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
  HWND view = GetDlgItem(dlg, kView);
  const char16_t* titles[] = {u"Název", u"Hodnota"};
  const int widths[] = {80, 120};
  for (int c = 0; c < 2; ++c) {
    LVCOLUMNW col{};
    // The mask tells the list view which fields to read; without LVCF_WIDTH the width would be
    // ignored.
    col.mask = LVCF_TEXT | LVCF_WIDTH;
    col.pszText = const_cast<LPWSTR>(titles[c]);
    col.cx = widths[c];
    SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c), reinterpret_cast<LPARAM>(&col));
  }
  // The last row repeats the first header: the two must be drawn alike.
  const char16_t* rows[][2] = {{u"Šířka", u"640"}, {u"Výška", u"480"}, {u"Název", u"obrázek"}};
  for (int r = 0; r < 3; ++r) {
    // A fresh item each time resets iSubItem to 0, which inserting a row requires.
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = r;
    item.pszText = const_cast<LPWSTR>(rows[r][0]);
    SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    item.iSubItem = 1;
    item.pszText = const_cast<LPWSTR>(rows[r][1]);
    // The row must already exist: this message takes the row from wParam and the column from
    // iSubItem.
    SendMessageW(view, LVM_SETITEMTEXTW, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&item));
  }
}

void report_rects(HWND dlg) {
  for (int id : {kEdit, kCheck, kList, kView, IDOK}) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, id), &r);
    // GetWindowRect gives screen coordinates. Treating the RECT as two points converts both
    // corners, so the output does not depend on where the dialog stands.
    MapWindowPoints(nullptr, dlg, reinterpret_cast<POINT*>(&r), 2);
    say("rect " + num(id) + " " + num(r.left) + " " + num(r.top) + " " + num(r.right) + " " +
        num(r.bottom));
  }
}

INT_PTR CALLBACK proc(HWND dlg, UINT msg, WPARAM wp, LPARAM lp) {
  switch (msg) {
    case WM_INITDIALOG:
      fill(dlg);
      report_rects(dlg);
      say("ready");
      // TRUE lets the dialog manager focus the first tab stop, the edit.
      return TRUE;
    case WM_COMMAND: {
      int id = LOWORD(wp), code = HIWORD(wp);
      if (id == kEdit && code == EN_CHANGE) {
        WCHAR text[260];
        GetDlgItemTextW(dlg, kEdit, text, 260);
        say("edit " + platform::to_utf8(text));
      }
      if (id == kEdit && code == EN_SETFOCUS) say("edit focus");
      // The box is automatic, so its state has already changed when the click is reported: the
      // first click prints 1.
      if (id == kCheck && code == BN_CLICKED)
        say("check " + num(static_cast<long>(SendDlgItemMessageW(dlg, kCheck, BM_GETCHECK, 0, 0))));
      if (id == kList && code == LBN_SELCHANGE)
        say("list " + num(static_cast<long>(SendDlgItemMessageW(dlg, kList, LB_GETCURSEL, 0, 0))));
      // The notification code is not tested because Enter and Escape also arrive as these ids,
      // without a button click.
      if (id == IDOK || id == IDCANCEL) {
        WCHAR text[260];
        GetDlgItemTextW(dlg, kEdit, text, 260);
        // Starting at -1 includes row 0 in the search. The answer is -1 when no row is selected,
        // as it is for the list box, giving for example "ok abc check=1 list=0 view=-1".
        long view = static_cast<long>(
            SendDlgItemMessageW(dlg, kView, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
        say(std::string(id == IDOK ? "ok " : "cancel ") + platform::to_utf8(text) +
            " check=" + num(static_cast<long>(SendDlgItemMessageW(dlg, kCheck, BM_GETCHECK, 0, 0))) +
            " list=" + num(static_cast<long>(SendDlgItemMessageW(dlg, kList, LB_GETCURSEL, 0, 0))) +
            " view=" + num(view));
        EndDialog(dlg, id);
      }
      return TRUE;
    }
    case WM_NOTIFY: {
      const auto* nm = reinterpret_cast<const NMLISTVIEW*>(lp);
      // Moving the selection reports the row that loses it as well as the one that gains it; only
      // the gain is printed. The sender and code come first because other notifications may carry
      // a smaller structure without the state fields.
      if (nm->hdr.idFrom == kView && nm->hdr.code == LVN_ITEMCHANGED && (nm->uNewState & LVIS_SELECTED) &&
          !(nm->uOldState & LVIS_SELECTED))
        say("view " + num(nm->iItem));
      return TRUE;
    }
  }
  return FALSE;
}

}  // namespace

// The order of entries is also the tab order, and the label must stay directly before the edit so
// that its mnemonic leads there.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .dialogs = {{201, u"Dialog probe", DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 0,
                   u"MS Shell Dlg", 8, 0, 0, 260, 150,
                   {
                       {u"STATIC", -1, u"&Jméno:", 7, 9, 40, 8, SS_LEFT | WS_VISIBLE, 0},
                       {u"EDIT", kEdit, u"", 50, 7, 120, 14, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
                       {u"BUTTON", kCheck, u"&Volba", 180, 7, 60, 14, BS_AUTOCHECKBOX | WS_TABSTOP | WS_VISIBLE, 0},
                       {u"LISTBOX", kList, u"", 7, 28, 80, 90, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP | WS_VISIBLE, 0},
                       {WC_LISTVIEWW, kView, u"", 95, 28, 158, 90, LVS_REPORT | LVS_SINGLESEL | WS_BORDER | WS_TABSTOP | WS_VISIBLE, 0},
                       {u"BUTTON", IDOK, u"OK", 146, 126, 50, 14, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
                       {u"BUTTON", IDCANCEL, u"Storno", 203, 126, 50, 14, BS_PUSHBUTTON | WS_TABSTOP | WS_VISIBLE, 0},
                   }}},
  };
  return table;
}

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  // Registers the list view class, without which the dialog could not be created.
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_WIN95_CLASSES};
  InitCommonControlsEx(&icc);
  INT_PTR r = DialogBoxParamW(instance, MAKEINTRESOURCEW(201), nullptr, proc, 0);
  say("end " + num(static_cast<long>(r)));
  return 0;
}
