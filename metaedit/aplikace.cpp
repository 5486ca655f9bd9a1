/*
 * Runs the tag editor from start to exit: PreMessageLoop sets up GDI+ and the icons, shows the
 * modal dialog and tears down once it closes. Opening fills m_cesta and m_obrazek and copies the
 * image's tags into the fields; saving sets changed fields as tags, writes a temporary file and
 * puts it in the place of m_cesta. Without an image, saving does nothing.
 */
#include "aplikace.h"

#include <vector>

#include <platform/dialogs.h>

#include "frame/command_line.h"
#include "frame/fit_rect.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"
#include "metaedit/text_tags.h"

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  if (!frame::load_icons(IDI_IKONA, &m_velkaIkona, &m_malaIkona)) return E_HANDLE;
  DoModal(::GetActiveWindow());
  // The bitmap is a member and would outlive this call, but GDI+ objects have to be gone before
  // GDI+ shuts down.
  m_obrazek.reset();
  frame::destroy_icons(m_velkaIkona, m_malaIkona);
  frame::stop_gdiplus(m_gdiplusToken);
  // S_FALSE counts as success but makes ATL skip its own message loop, as the modal dialog has
  // already run one; PostMessageLoop still follows, and its Unlock balances the Lock above.
  return S_FALSE;
}

HRESULT Aplikace::PostMessageLoop() {
  Unlock();
  return S_OK;
}

LRESULT Aplikace::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  SetWindowTextW(m_hWnd, m_titulek);
  frame::set_window_icons(m_hWnd, m_velkaIkona, m_malaIkona);
  frame::open_command_line_image(m_hWnd, IDC_OTEVRIT);
  return TRUE;
}

LRESULT Aplikace::OnDrawItem(UINT, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  if (wparam != IDC_NAHLED || !item) {
    handled = FALSE;
    return FALSE;
  }
  // The whole preview, so that nothing of a larger picture before stays
  // around a smaller one.
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (!m_obrazek) {
    handled = FALSE;
    return FALSE;
  }
  const frame::FitRect cil = frame::fit_at_corner(item->rcItem, m_obrazek->GetWidth(), m_obrazek->GetHeight());
  Gdiplus::Graphics graphics(item->hDC);
  const bool nakresleno = frame::draw_image(graphics, m_obrazek.get(), cil) == Gdiplus::Ok;
  if (!nakresleno) handled = FALSE;
  return nakresleno ? TRUE : FALSE;
}

LRESULT Aplikace::OnKonec(WORD, WORD id, HWND, BOOL&) {
  EndDialog(id);
  return 0;
}

void Aplikace::VyprazdniPole() {
  for (int pole : {IDC_AUTOR, IDC_COPYRIGHT, IDC_NAZEV}) SetDlgItemTextW(m_hWnd, pole, u"");
}

bool Aplikace::NactiObrazek() {
  auto obrazek = frame::decode_image(m_cesta);
  if (!obrazek) return false;
  m_obrazek = std::move(obrazek);
  return true;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  // m_cesta already names the new file. If the old image stayed when decoding fails, a later save
  // would write the old picture over that file.
  m_obrazek.reset();
  VyprazdniPole();
  if (!NactiObrazek()) return 0;
  ::RedrawWindow(GetDlgItem(IDC_NAHLED), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  for (const metaedit::EditedTag& t : metaedit::kEditedTags) {
    const std::u16string text = metaedit::read_text_tag(m_obrazek->native(), t.tag);
    if (!text.empty()) SetDlgItemTextW(m_hWnd, t.field, text.c_str());
  }
  return 0;
}

LRESULT Aplikace::OnUlozit(WORD, WORD, HWND, BOOL&) {
  if (!m_obrazek) return 0;
  for (const metaedit::EditedTag& t : metaedit::kEditedTags) {
    HWND pole = GetDlgItem(t.field);
    const int delka = GetWindowTextLengthW(pole);
    if (delka <= 0) continue;  // an empty field leaves the tag as it is
    // The length leaves out the terminator: "Autor" gives 5, so the buffer holds 6 characters.
    std::vector<WCHAR> text(static_cast<size_t>(delka) + 1);
    GetWindowTextW(pole, text.data(), delka + 1);
    // Text as it was read stays as the file holds it: written again by the
    // code page, UTF-8 text of other tools would lose what the page lacks.
    if (metaedit::read_text_tag(m_obrazek->native(), t.tag) == text.data()) continue;
    metaedit::TextItem item(t.tag, text.data());
    m_obrazek->SetPropertyItem(item.item());
  }
  const std::u16string docasny = metaedit::create_temp_file(m_cesta);
  const bool zapsano = !docasny.empty() && metaedit::write_temp_file(m_obrazek->native(), docasny);
  // The temporary file is written from the image, so it is released only now, yet before its file
  // is replaced.
  m_obrazek.reset();
  const bool nahrazeno = zapsano && metaedit::replace_with_temp_file(docasny, m_cesta);
  // Reloads after a failure too: the image has the file's tags again while the fields keep the
  // typed text, so another save retries the same changes.
  NactiObrazek();
  if (!nahrazeno) MessageBoxW(m_hWnd, frame::kSaveFailed, m_titulek, MB_ICONERROR | MB_SETFOREGROUND);
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  VyprazdniPole();
  ::RedrawWindow(m_hWnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}
