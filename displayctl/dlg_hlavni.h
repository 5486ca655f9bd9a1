// The display-mode dialog: the screen's current setting and the list of
// display modes to switch to.
#pragma once

#include <vector>

#include <platform/atl.h>

#include "resource_ids.h"

class DlgHlavni : public CDialogImpl<DlgHlavni> {
 public:
  enum { IDD = IDD_HLAVNI };

  BEGIN_MSG_MAP(DlgHlavni)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_HANDLER(IDOK, 0, OnZavrit)
    COMMAND_HANDLER(IDCANCEL, 0, OnZavrit)
    COMMAND_HANDLER(IDC_PREPNOUT, 0, OnPrepnout)
    COMMAND_HANDLER(IDC_POUZE_PODPOROVANE, 0, OnFiltr)
  END_MSG_MAP()

 private:
  // What an entry showed the user.
  struct Rezim {
    DWORD sirka, vyska, bity, frekvence;
    bool operator==(const Rezim&) const = default;
  };
  // The modes of the entries, by entry index.
  std::vector<Rezim> m_rezimy;

  // Lists every mode the enumeration gives, each entry keeping its mode
  // number; raw also lists modes the monitor does not report.
  void NaplnSeznam(bool raw);
  // Raw while the check box is cleared.
  bool Raw();

  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);
  // Switches at once to the selected mode and stores it; the dialog stays.
  // When the modes changed under the list, so that the entry's number now
  // gives another mode, the list is refilled and nothing is switched.
  LRESULT OnPrepnout(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnFiltr(WORD code, WORD id, HWND control, BOOL& handled);
};
