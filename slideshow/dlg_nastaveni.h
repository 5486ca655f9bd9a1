// The settings dialog: interval, repetition and background colour, saved to
// the registry on OK.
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
    COMMAND_HANDLER(IDC_VYBRAT_BARVU, 0, OnVybratBarvu)
    MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
  END_MSG_MAP()

 private:
  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Takes an interval of 1 to 999 only; anything else keeps the old one.
  LRESULT OnOK(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnCancel(WORD code, WORD id, HWND control, BOOL& handled);
  // A confirmed colour applies in memory at once; OK stores it.
  LRESULT OnVybratBarvu(WORD code, WORD id, HWND control, BOOL& handled);
  // The swatch (204) in the current background colour, without a frame.
  LRESULT OnDrawItem(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
};
