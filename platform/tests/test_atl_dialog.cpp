#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <platform/atl.h>
#include <platform/utf.h>

namespace atl_dialog_test {

const UINT kAsk = WM_USER + 5;

const platform::ResourceTable& dialog_table() {
  static const platform::ResourceTable table{
      .dialogs = {{900, u"Zkouška", WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, u"MS Shell Dlg", 8, 0,
                   0, 160, 80,
                   {{u"BUTTON", IDOK, u"OK", 10, 50, 50, 14, WS_TABSTOP | BS_DEFPUSHBUTTON, 0},
                    {u"EDIT", 101, u"", 10, 10, 100, 12, WS_TABSTOP | WS_BORDER, 0}}}},
  };
  return table;
}

// The module is the main dialog, as in the suite's dialog programs.
class DialogModule : public CAtlExeModuleT<DialogModule>, public CDialogImpl<DialogModule> {
 public:
  enum { IDD = 900 };
  std::vector<std::string> calls;
  LRESULT ask_result = 0;
  INT_PTR modal_result = 0;

  BEGIN_MSG_MAP(DialogModule)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(kAsk, OnAsk)
    COMMAND_HANDLER(IDOK, BN_CLICKED, OnOk)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int) {
    modal_result = DoModal(nullptr, 1234);
    return S_FALSE;
  }
  void RunMessageLoop() { calls.push_back("loop"); }

  LRESULT OnInitDialog(UINT, WPARAM, LPARAM lparam, BOOL&) {
    calls.push_back("init " + std::to_string(lparam));
    SetDlgItemText(101, u"text");
    // A handler's result reaches SendMessage through the dialog's result word.
    ask_result = SendMessage(kAsk);
    PostMessage(WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
    return FALSE;  // returned as it is: the focus was not set
  }
  LRESULT OnAsk(UINT, WPARAM, LPARAM, BOOL&) { return 77; }
  LRESULT OnOk(WORD, WORD, HWND, BOOL&) {
    WCHAR text[16];
    GetDlgItemText(101, text, 16);
    calls.push_back("ok " + platform::to_utf8(text));
    EndDialog(42);
    return 0;
  }
};

TEST(AtlDialog, ModuleRunsItsModalDialogAndEndsWithoutALoop) {
  platform::set_resource_table(&dialog_table());
  DialogModule m;
  EXPECT_EQ(m.Run(1), S_OK);  // S_FALSE from PreMessageLoop, then PostMessageLoop
  EXPECT_EQ(m.modal_result, 42);
  EXPECT_EQ(m.ask_result, 77);
  EXPECT_EQ(m.calls, (std::vector<std::string>{"init 1234", "ok text"}));
  EXPECT_EQ(m.m_hWnd, nullptr);  // the dialog is gone and the object let go
  platform::set_resource_table(nullptr);
}

TEST(AtlDialog, MissingTemplateGivesMinusOne) {
  platform::set_resource_table(&dialog_table());
  struct Missing : CDialogImpl<Missing> {
    enum { IDD = 901 };
    BEGIN_MSG_MAP(Missing)
    END_MSG_MAP()
  } dialog;
  EXPECT_EQ(dialog.DoModal(nullptr), -1);
  EXPECT_EQ(platform::take_creating_window(), nullptr);  // nothing left waiting to bind
  platform::set_resource_table(nullptr);
}

}  // namespace atl_dialog_test
