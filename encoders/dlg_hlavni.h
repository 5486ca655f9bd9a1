// The main dialog: the listing of the platform's decoders and encoders in
// one multi-line edit field, built when the dialog opens.
#pragma once

#include <platform/atl.h>

#include "resource_ids.h"

class DlgHlavni : public CDialogImpl<DlgHlavni> {
 public:
  enum { IDD = IDD_HLAVNI };

  BEGIN_MSG_MAP(DlgHlavni)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_HANDLER(IDOK, 0, OnZavrit)
    COMMAND_HANDLER(IDCANCEL, 0, OnZavrit)
  END_MSG_MAP()

  // Icon 202, the title as caption, then the listing.
  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "&Zavřít", Enter outside the edit field, Esc and the close box.
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  // Adds `text` and CR LF at the end of the edit field.
  void PridejRadek(const WCHAR* text);
  void VypisKodeky();
};
