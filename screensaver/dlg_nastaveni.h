// The settings dialog: folder, interval and background colour, saved to the
// registry on OK.
#pragma once

#include <platform/atl.h>

#include "resource_ids.h"

class DlgNastaveni : public CDialogImpl<DlgNastaveni> {
 public:
  enum { IDD = IDD_NASTAVENI };

  // Set when saving the settings failed; the program then ends with it.
  HRESULT m_chybaUlozeni = S_OK;

  BEGIN_MSG_MAP(DlgNastaveni)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_HANDLER(IDOK, 0, OnOK)
    COMMAND_HANDLER(IDCANCEL, 0, OnCancel)
    COMMAND_HANDLER(IDC_VYBRAT_SLOZKU, 0, OnVybratSlozku)
    COMMAND_HANDLER(IDC_VYBRAT_BARVU, 0, OnVybratBarvu)
  END_MSG_MAP()

 private:
  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The folder as typed, untested; an interval of 1 to 999 only.
  LRESULT OnOK(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnCancel(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnVybratSlozku(WORD code, WORD id, HWND control, BOOL& handled);
  // A confirmed colour applies in memory; OK stores it. There is no swatch.
  LRESULT OnVybratBarvu(WORD code, WORD id, HWND control, BOOL& handled);
};
