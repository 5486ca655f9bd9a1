#include "okno_hlavni.h"

#include <platform/dialogs.h>
#include <platform/files.h>
#include <platform/shell.h>

#include "aplikace.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"
#include "savedemo/jpeg_series.h"

CWndClassInfo& OknoHlavni::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Savedemo", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

LRESULT OknoHlavni::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!frame::paint_fitted(m_hWnd, m_obrazek.get())) handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  // The dialog writes straight into the image path, so a file that then
  // fails to load is still proposed next time.
  if (frame::open_image_dialog(m_hWnd, m_cesta)) frame::load_image(m_hWnd, m_cesta, m_obrazek, m_cesta);
  return 0;
}

LRESULT OknoHlavni::OnUlozit(WORD, WORD, HWND, BOOL&) {
  // Nothing to save: no dialog, as the JPEG series does.
  if (m_obrazek) frame::save_image_as(m_hWnd, m_cesta, m_obrazek.get(), aplikace.m_titulek);
  return 0;
}

LRESULT OknoHlavni::OnUlozitJpeg(WORD, WORD, HWND, BOOL&) {
  WCHAR slozka[MAX_PATH];
  GetCurrentDirectoryW(MAX_PATH, slozka);
  IMalloc* allocator = nullptr;
  SHGetMalloc(&allocator);
  PIDLIST_ABSOLUTE item = frame::browse_for_folder(m_hWnd, slozka, frame::kBrowseStyleStatusText);
  // A cancelled picker ends the command: the current directory is only the
  // proposal, not a choice.
  const bool vybrana = item && SHGetPathFromIDListW(item, slozka);
  if (item) {
    if (allocator)
      allocator->Free(item);
    else
      CoTaskMemFree(item);
  }
  if (allocator) allocator->Release();
  // One box after the whole series: every quality is still attempted.
  if (vybrana && m_obrazek && savedemo::save_jpeg_series(m_obrazek.get(), slozka) < savedemo::kSeriesLength)
    MessageBoxW(m_hWnd, frame::kSaveFailed, aplikace.m_titulek, MB_ICONERROR | MB_SETFOREGROUND);
  return 0;
}
