#include "dlg_nastaveni.h"

#include "aplikace.h"
#include "show/colour_choice.h"
#include "show/fatal_error.h"

LRESULT DlgNastaveni::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  SetIcon(aplikace.m_velkaIkona, TRUE);
  SetIcon(aplikace.m_malaIkona, FALSE);
  CString titulek;
  titulek.LoadString(IDS_TITULEK);
  titulek += u" - Nastavení";
  SetWindowText(titulek);
  SetDlgItemInt(IDC_INTERVAL, aplikace.m_interval, TRUE);
  if (aplikace.m_opakovat) CheckDlgButton(IDC_OPAKOVAT, BST_CHECKED);
  return TRUE;
}

LRESULT DlgNastaveni::OnOK(WORD, WORD, HWND, BOOL&) {
  BOOL platne = FALSE;
  UINT interval = GetDlgItemInt(IDC_INTERVAL, &platne, FALSE);
  if (platne && interval >= 1 && interval <= 999) aplikace.m_interval = interval;
  aplikace.m_opakovat = IsDlgButtonChecked(IDC_OPAKOVAT) == BST_CHECKED ? 1 : 0;
  try {
    aplikace.UlozNastaveni();
  } catch (const CAtlException& e) {
    // Not thrown through the dialog manager; the start-up reports it.
    m_chybaUlozeni = e.m_hr;
  }
  EndDialog(IDOK);
  return 0;
}

LRESULT DlgNastaveni::OnCancel(WORD, WORD, HWND, BOOL&) {
  EndDialog(IDCANCEL);
  return 0;
}

LRESULT DlgNastaveni::OnVybratBarvu(WORD, WORD, HWND, BOOL&) {
  if (slideshow::choose_colour(m_hWnd, &aplikace.m_barvaPozadi))
    RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}

LRESULT DlgNastaveni::OnDrawItem(UINT, WPARAM wparam, LPARAM lparam, BOOL&) {
  if (wparam != IDC_VZOREK) return 0;
  auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  HBRUSH stetec = CreateSolidBrush(aplikace.m_barvaPozadi);
  if (!stetec) slideshow::fatal_error(aplikace.m_titulek);
  FillRect(item->hDC, &item->rcItem, stetec);
  if (!DeleteObject(stetec)) slideshow::fatal_error(aplikace.m_titulek);
  return 0;
}
