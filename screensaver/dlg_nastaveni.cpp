/*
 * Lets the user edit the settings held in the global aplikace, which has to be filled before the
 * dialog opens. OnInitDialog copies folder and interval into the controls, and OnOK copies them
 * back and stores everything through UlozNastaveni. The colour has no control of its own and is
 * changed directly in aplikace.
 */
#include "dlg_nastaveni.h"

#include <vector>

#include "aplikace.h"
#include "frame/dialog_fields.h"
#include "frame/image_files.h"
#include "show/colour_choice.h"
#include "show/settings_dialog.h"

LRESULT DlgNastaveni::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  slideshow::label_settings_dialog(m_hWnd, IDS_TITULEK, aplikace.m_velkaIkona, aplikace.m_malaIkona);
  SetDlgItemText(IDC_SLOZKA, aplikace.m_slozka);
  SetDlgItemInt(IDC_INTERVAL, aplikace.m_interval, TRUE);
  return TRUE;
}

LRESULT DlgNastaveni::OnOK(WORD, WORD, HWND, BOOL&) {
  HWND slozka = GetDlgItem(IDC_SLOZKA);
  // The reported length leaves out the terminating null, hence the extra element; an empty field
  // gives a one-element buffer and an empty folder.
  std::vector<WCHAR> text(static_cast<size_t>(::GetWindowTextLengthW(slozka)) + 1, 0);
  ::GetWindowTextW(slozka, text.data(), static_cast<int>(text.size()));
  aplikace.m_slozka = text.data();
  frame::read_number_in_range(m_hWnd, IDC_INTERVAL, 1, 999, &aplikace.m_interval);
  try {
    aplikace.UlozNastaveni();
  } catch (const CAtlException& e) {
    // Not thrown through the dialog manager; the start-up ends with it.
    m_chybaUlozeni = e.m_hr;
    slideshow::report_unsaved_settings(m_hWnd, IDS_TITULEK);
  }
  // Reached after a failed save as well; Nastaveni then reads m_chybaUlozeni.
  EndDialog(IDOK);
  return 0;
}

LRESULT DlgNastaveni::OnCancel(WORD, WORD, HWND, BOOL&) {
  EndDialog(IDCANCEL);
  return 0;
}

LRESULT DlgNastaveni::OnVybratSlozku(WORD, WORD, HWND, BOOL&) {
  frame::pick_folder_for_edit(m_hWnd, IDC_SLOZKA, frame::kBrowseStyleNewDialog);
  return 0;
}

LRESULT DlgNastaveni::OnVybratBarvu(WORD, WORD, HWND, BOOL&) {
  slideshow::choose_colour(m_hWnd, &aplikace.m_barvaPozadi);
  return 0;
}
