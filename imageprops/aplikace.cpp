/*
 * Drives a modal dialog that shows the facts and a preview of one image file. PreMessageLoop
 * brackets the dialog with GDI+ startup and shutdown, and the handlers run in between. Opening a
 * file puts its path in m_cesta and its bitmap in m_obrazek; VypisSoubor then refills the labels
 * from both and forces a repaint, which comes back as WM_DRAWITEM and reads m_obrazek again.
 */
#include "aplikace.h"

#include <platform/files.h>
#include <platform/shell.h>

#include "frame/command_line.h"
#include "frame/fit_rect.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"
#include "imageprops/info_lines.h"

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  ULONG_PTR token = 0;
  if (!frame::start_program(&token)) return E_FAIL;
  DoModal(::GetActiveWindow());
  // The module object outlives this call, so the bitmap is released by hand: GDI+ objects have to
  // be gone before GDI+ shuts down.
  m_obrazek.reset();
  frame::stop_gdiplus(token);
  // S_FALSE still counts as success, so ATL skips the loop but calls PostMessageLoop, which undoes
  // the Lock above.
  return S_FALSE;
}

HRESULT Aplikace::PostMessageLoop() {
  Unlock();
  return S_OK;
}

LRESULT Aplikace::OnDrawItem(UINT, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
  if (wparam != IDC_NAHLED || !item) {
    handled = FALSE;
    return FALSE;
  }
  // The whole preview first, with or without a picture: a smaller one must
  // not leave the last one's edges showing, nor a failed open its picture.
  FillRect(item->hDC, &item->rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if (!m_obrazek) {
    handled = FALSE;
    return FALSE;
  }
  const frame::FitRect cil = frame::fit_at_corner(item->rcItem, m_obrazek->GetWidth(), m_obrazek->GetHeight());
  // A new thumbnail of the drawn size at every paint; nothing is cached.
  std::unique_ptr<Gdiplus::Image> nahled(m_obrazek->GetThumbnailImage(cil.width, cil.height));
  bool nakresleno = false;
  if (nahled) {
    Gdiplus::Graphics graphics(item->hDC);
    const INT dw = static_cast<INT>(cil.width), dh = static_cast<INT>(cil.height);
    const Gdiplus::Rect kam(static_cast<INT>(cil.x), static_cast<INT>(cil.y), dw, dh);
    nakresleno = graphics.DrawImage(nahled.get(), kam, 0, 0, dw, dh, Gdiplus::UnitPixel) == Gdiplus::Ok;
  }
  if (!nakresleno) handled = FALSE;
  return nakresleno ? TRUE : FALSE;
}

LRESULT Aplikace::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  frame::label_dialog(m_hWnd, IDI_IKONA, IDS_TITULEK);
  m_cesta[0] = 0;
  frame::open_command_line_image(m_hWnd, IDC_OTEVRIT);
  return TRUE;
}

LRESULT Aplikace::OnKonec(WORD, WORD id, HWND, BOOL&) {
  EndDialog(id);
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  // The old bitmap goes first, so two are not held at once. VypisSoubor dereferences m_obrazek,
  // hence the test before it.
  m_obrazek.reset();
  m_obrazek = frame::decode_image(m_cesta);
  if (m_obrazek) VypisSoubor();
  return 0;
}

void Aplikace::VypisSoubor() {
  SetDlgItemTextW(m_hWnd, IDC_NAZEV, PathFindFileNameW(m_cesta));

  // Access 0 asks for metadata only, not the contents. If the open fails, the size and time labels
  // are skipped and the image lines are still written.
  HANDLE soubor = CreateFileW(m_cesta, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (soubor != INVALID_HANDLE_VALUE) {
    SetDlgItemTextW(m_hWnd, IDC_VELIKOST, imageprops::size_line(GetFileSize(soubor, nullptr)).c_str());
    FILETIME casy[3] = {};
    GetFileTime(soubor, &casy[0], &casy[1], &casy[2]);
    // Rows stand in the order GetFileTime fills casy (creation, last access, last write), so index
    // i pairs each time with its label.
    static const struct {
      int id;
      const WCHAR* popis;
    } kRadky[] = {{IDC_VYTVOREN, u"Vytvořen: "}, {IDC_OTEVREN, u"Otevřen: "}, {IDC_ZMENEN, u"Změněn: "}};
    for (int i = 0; i < 3; ++i) {
      SYSTEMTIME utc = {}, mistni = {};
      FileTimeToSystemTime(&casy[i], &utc);
      // File times are UTC; the null zone selects the machine's own.
      SystemTimeToTzSpecificLocalTime(nullptr, &utc, &mistni);
      SetDlgItemTextW(m_hWnd, kRadky[i].id, imageprops::time_line(kRadky[i].popis, mistni).c_str());
    }
    CloseHandle(soubor);
  }

  SetDlgItemTextW(m_hWnd, IDC_ROZMERY,
                  imageprops::dimensions_line(m_obrazek->GetWidth(), m_obrazek->GetHeight()).c_str());
  SetDlgItemTextW(m_hWnd, IDC_HLOUBKA, imageprops::depth_line(m_obrazek->GetPixelFormat()).c_str());
  GUID format = {};
  m_obrazek->GetRawFormat(&format);
  SetDlgItemTextW(m_hWnd, IDC_FORMAT, imageprops::format_line(format).c_str());
  SetDlgItemTextW(m_hWnd, IDC_ROZLISENI,
                  imageprops::resolution_line(m_obrazek->GetHorizontalResolution(),
                                              m_obrazek->GetVerticalResolution())
                      .c_str());
  ::RedrawWindow(GetDlgItem(IDC_NAHLED), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}
