/*
 * Runs the stamper as one modal dialog: start-up opens it and returns when it closes, so no
 * separate message loop follows. Its handlers take the folder from the edit box, hand it to the
 * stamping code and turn the result into a message box.
 */
#include "aplikace.h"

#include <platform/dialogs.h>

#include "frame/image_files.h"
#include "frame/startup.h"
#include "stamper/stamping.h"

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  ULONG_PTR token = 0;
  if (!frame::start_program(&token)) return E_FAIL;
  DoModal(::GetActiveWindow());
  // Stopped after the dialog has closed, because stamping runs inside its handlers.
  frame::stop_gdiplus(token);
  // Success other than S_OK: ATL skips its message loop but still calls PostMessageLoop, which
  // balances the Lock above.
  return S_FALSE;
}

HRESULT Aplikace::PostMessageLoop() {
  Unlock();
  return S_OK;
}

LRESULT Aplikace::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  frame::label_dialog(m_hWnd, IDI_IKONA, IDS_TITULEK);
  return TRUE;
}

LRESULT Aplikace::OnZavrit(WORD, WORD id, HWND, BOOL&) {
  EndDialog(id);
  return 0;
}

LRESULT Aplikace::OnVybrat(WORD, WORD, HWND, BOOL&) {
  frame::pick_folder_for_edit(m_hWnd, IDC_SLOZKA, frame::kBrowseStyleNewDialog);
  return 0;
}

LRESULT Aplikace::OnZpracovat(WORD, WORD, HWND, BOOL&) {
  WCHAR slozka[MAX_PATH] = {};
  GetDlgItemTextW(m_hWnd, IDC_SLOZKA, slozka, MAX_PATH);
  switch (stamper::stamp_folder(slozka)) {
    case stamper::RunResult::NoFolder:
      MessageBoxW(m_hWnd, u"Není vybraná složka", u"Chyba", MB_ICONERROR);
      break;
    case stamper::RunResult::CannotCreateOutput:
      MessageBoxW(m_hWnd, u"Nepodřilo se vytvořit složku", u"Chyba", MB_ICONERROR);
      break;
    // Ends without a box; the dialog stays open for another folder.
    case stamper::RunResult::NoPictures:
      break;
    case stamper::RunResult::Done:
      MessageBoxW(m_hWnd, u"Hotovo", u"", MB_OK);
      break;
    case stamper::RunResult::SomeNotSaved:
      MessageBoxW(m_hWnd, u"Některé obrázky se nepodařilo uložit", u"Chyba", MB_ICONERROR);
      break;
  }
  return 0;
}
