// A modal dialog program that reports what its controls hold in message
// boxes, so that scripted runs can check the dialog manager, the controls
// and the common dialogs end to end.
#include <string>

#include <platform/commdlg.h>
#include <platform/dialogs.h>
#include <platform/resources.h>
#include <platform/utf.h>

using namespace platform::dlg;

// Shows one modal dialog, built from the template in this table, and turns what its controls hold
// into text a script can read. wWinMain opens template 202, and proc fills the controls on
// WM_INITDIALOG and then answers their WM_COMMAND messages. Three buttons report through message
// boxes: the field and check box, the colour dialog and the file dialog; a list selection goes to
// label 207 instead. The custom colours and the chosen path live outside proc, so they last from
// one opening of a common dialog to the next.
const platform::ResourceTable& platform::program_resources() {
  static const ResourceTable table{
      .dialogs = {{202,
                   u"Dialog",
                   WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT,
                   0,
                   u"MS Shell Dlg",
                   8,
                   0,
                   0,
                   243,
                   120,
                   {
                       ltext(u"Interval (v sekundách):", IDC_STATIC, 7, 9, 76, 8),
                       edittext(201, 91, 7, 76, 14, ES_NUMBER | ES_AUTOHSCROLL),
                       autocheckbox(u"Cyklicky opakovat", 202, 7, 25, 162, 10),
                       pushbutton(u"Vybrat barvu pozadí", 203, 7, 41, 133, 14),
                       pushbutton(u"Otevřít", 205, 7, 59, 60, 14),
                       listbox(206, 7, 77, 100, 40, WS_VSCROLL),
                       ltext(u"", 207, 120, 77, 100, 8),
                       pushbutton(u"Zkontrolovat", 208, 120, 95, 60, 14),
                       defpushbutton(u"OK", IDOK, 186, 7, 50, 14),
                       pushbutton(u"Storno", IDCANCEL, 186, 23, 50, 14),
                   }}},
  };
  return table;
}

namespace {

COLORREF custom[16] = {0x000000, 0xFFFFFF};
WCHAR path[MAX_PATH] = u"";

// Takes an unsigned value, so a negative result such as LB_ERR prints as a very large number.
std::u16string num(unsigned long v) { return platform::to_utf16(std::to_string(v)); }

void report(HWND h, const std::u16string& text) { MessageBoxW(h, text.c_str(), u"probe", MB_OK); }

INT_PTR CALLBACK proc(HWND h, UINT m, WPARAM wp, LPARAM) {
  switch (m) {
    case WM_INITDIALOG:
      SetWindowTextW(h, u"Probe - Nastavení");
      SetDlgItemInt(h, 201, 5, TRUE);
      for (const char16_t* row : {u"640 x 480", u"800 x 600", u"1024 x 768"}) {
        LRESULT i = SendDlgItemMessageW(h, 206, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(row));
        // Item data is the index the list box returned plus 10, so the row added at index 1
        // carries 11 and a report can tell the two values apart.
        SendDlgItemMessageW(h, 206, LB_SETITEMDATA, static_cast<WPARAM>(i), 10 + i);
      }
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wp)) {
        case IDOK:
        case IDCANCEL:
          // Only notification 0, a button click, may close the dialog.
          if (HIWORD(wp) != 0) return FALSE;
          EndDialog(h, LOWORD(wp));
          return TRUE;
        case 208: {
          BOOL ok = FALSE;
          // ok separates a real 0 from text that is no number. With the starting value and the box
          // unchecked, the report reads "interval 5 ok 1 repeat 0".
          UINT interval = GetDlgItemInt(h, 201, &ok, FALSE);
          report(h, u"interval " + num(interval) + u" ok " + num(ok) + u" repeat " +
                        num(IsDlgButtonChecked(h, 202)));
          return TRUE;
        }
        case 203: {
          CHOOSECOLORW cc{};
          cc.lStructSize = 36;
          cc.hwndOwner = h;
          // A COLORREF keeps red in the low byte, so this is red 0x99, green 0x66, blue 0x33. The
          // report is decimal: left unchanged, it shows 3368601.
          cc.rgbResult = 0x336699;
          cc.lpCustColors = custom;
          cc.Flags = CC_RGBINIT | CC_FULLOPEN;
          BOOL chosen = ChooseColorW(&cc);
          report(h, u"color " + num(chosen) + u" " + num(cc.rgbResult));
          return TRUE;
        }
        case 205: {
          OPENFILENAMEW ofn{};
          ofn.lStructSize = 88;
          ofn.hwndOwner = h;
          // Pairs of label and pattern, each ended by a null. The literal's own terminator adds
          // the second null that closes the list.
          ofn.lpstrFilter = u"Grafické soubory\0*.bmp;*.jpg\0Všechny soubory\0*.*\0";
          ofn.nFilterIndex = 1;
          ofn.lpstrFile = path;
          ofn.nMaxFile = MAX_PATH;
          ofn.Flags = OFN_FILEMUSTEXIST;
          BOOL chosen = GetOpenFileNameW(&ofn);
          report(h, u"open " + num(chosen) + u" " + path);
          return TRUE;
        }
        case 206:
          // Other notifications from the list leave the label alone but still count as handled.
          if (HIWORD(wp) == LBN_SELCHANGE) {
            LRESULT i = SendDlgItemMessageW(h, 206, LB_GETCURSEL, 0, 0);
            LRESULT data = SendDlgItemMessageW(h, 206, LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
            SetDlgItemTextW(h, 207, (u"selected " + num(i) + u" data " + num(data)).c_str());
          }
          return TRUE;
      }
      return FALSE;
  }
  return FALSE;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
  // The value given to EndDialog becomes the exit code: 1 for IDOK, 2 for IDCANCEL.
  INT_PTR result = DialogBoxParamW(instance, MAKEINTRESOURCEW(202), nullptr, proc, 0);
  return static_cast<int>(result);
}
