/*
 * Edits the settings held in the global aplikace. Opening fills the controls from its members; OK
 * reads them back and saves to the registry, while a confirmed colour changes its member at once
 * and redraws the dialog. A failed save is kept in m_chybaUlozeni for the caller to check after
 * DoModal.
 */
#include "dlg_nastaveni.h"

#include "aplikace.h"
#include "frame/dialog_fields.h"
#include "show/colour_choice.h"
#include "show/fatal_error.h"
#include "show/settings_dialog.h"

LRESULT DlgNastaveni::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  slideshow::label_settings_dialog(m_hWnd, IDS_TITULEK, aplikace.m_velkaIkona, aplikace.m_malaIkona);
  SetDlgItemInt(IDC_INTERVAL, aplikace.m_interval, TRUE);
  if (aplikace.m_opakovat) CheckDlgButton(IDC_OPAKOVAT, BST_CHECKED);
  return TRUE;
}

LRESULT DlgNastaveni::OnOK(WORD, WORD, HWND, BOOL&) {
  frame::read_number_in_range(m_hWnd, IDC_INTERVAL, 1, 999, &aplikace.m_interval);
  aplikace.m_opakovat = IsDlgButtonChecked(IDC_OPAKOVAT) == BST_CHECKED ? 1 : 0;
  try {
    aplikace.UlozNastaveni();
  } catch (const CAtlException& e) {
    // Not thrown through the dialog manager; the start-up ends with it.
    m_chybaUlozeni = e.m_hr;
    slideshow::report_unsaved_settings(m_hWnd, IDS_TITULEK);
  }
  // Closes after a failed save too, so IDOK alone does not mean that the settings were stored.
  EndDialog(IDOK);
  return 0;
}

LRESULT DlgNastaveni::OnCancel(WORD, WORD, HWND, BOOL&) {
  // Nothing is written, so a colour already chosen is lost when the process ends.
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
  // Made anew for each draw, so the swatch follows m_barvaPozadi without a cached brush to
  // replace.
  HBRUSH stetec = CreateSolidBrush(aplikace.m_barvaPozadi);
  if (!stetec) slideshow::fatal_error(aplikace.m_titulek);
  FillRect(item->hDC, &item->rcItem, stetec);
  if (!DeleteObject(stetec)) slideshow::fatal_error(aplikace.m_titulek);
  return 0;
}
