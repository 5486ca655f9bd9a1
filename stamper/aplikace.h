// The copyright stamper's module, which is also its modal main dialog: a
// folder of photographs and the command that stamps them.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace>, public CDialogImpl<Aplikace> {
 public:
  enum { IDD = IDD_HLAVNI };

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnZavrit)
    COMMAND_HANDLER(IDOK, BN_CLICKED, OnZavrit)
    COMMAND_HANDLER(IDC_VYBRAT, BN_CLICKED, OnVybrat)
    COMMAND_HANDLER(IDC_ZPRACOVAT, BN_CLICKED, OnZpracovat)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // The icon and the title (string 100) on the dialog.
  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "Zavřít", Enter, Esc and the close box: the dialog ends with that id.
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);
  // The folder picker on the edit box's folder, or the current one.
  LRESULT OnVybrat(WORD code, WORD id, HWND control, BOOL& handled);
  // Stamps the folder of the edit box; the run ends with "Hotovo", or with
  // an error box when some picture could not be written.
  LRESULT OnZpracovat(WORD code, WORD id, HWND control, BOOL& handled);
};
