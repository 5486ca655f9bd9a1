/*
 * Carries an image editor from startup to shutdown. Startup brings up GDI+ and the window and then
 * handles an image named on the command line; after that, menu commands open, edit, save or drop
 * the one image in m_obrazek, and painting draws it fitted. The path in m_cesta passes from one
 * dialog to the next. The image has to be released while GDI+ still runs, which is why both
 * closing the window and the end of the message loop reset it.
 */
#include "aplikace.h"

#include "frame/command_line.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/pixels.h"
#include "frame/startup.h"
#include "pixeledit/pixel_edits.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Pixeledit", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  // Balanced by the Unlock in PostMessageLoop.
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  if (!frame::show_main_window(*this, 800, 600, m_titulek, WS_OVERLAPPEDWINDOW)) return E_HANDLE;
  frame::open_command_line_image(m_hWnd, ID_OTEVRIT);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  // Normally gone with WM_CLOSE already.
  m_obrazek.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

void Aplikace::Upravit(void (*uprava)(Gdiplus::BitmapData&)) {
  if (m_obrazek && frame::edit_pixels(*m_obrazek, PixelFormat24bppRGB, uprava)) Prekreslit();
}

LRESULT Aplikace::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!frame::paint_fitted(m_hWnd, m_obrazek.get())) handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnUprava(WORD, WORD id, HWND, BOOL&) {
  // The last branch takes any other id; the message map sends only ID_NEGATIV, ID_SEDA and
  // ID_KOSTKY here, so it means ID_KOSTKY.
  Upravit(id == ID_NEGATIV ? pixeledit::negative : id == ID_SEDA ? pixeledit::grey : pixeledit::blocks);
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  // The next dialog starts empty; the old picture stays until a repaint.
  if (!frame::load_image(m_hWnd, m_cesta, m_obrazek, m_cesta)) m_cesta[0] = 0;
  return 0;
}

LRESULT Aplikace::OnUlozit(WORD, WORD, HWND, BOOL&) {
  if (m_obrazek) frame::save_image_as(m_hWnd, m_cesta, m_obrazek.get(), m_titulek);
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  // Without this repaint the released picture would stay on the screen until something else
  // invalidated the window.
  Prekreslit();
  return 0;
}
