/*
 * Supplies the window class and the steps around the message loop: start-up takes a module lock
 * and shows the main window, and shut-down stops GDI+ before releasing that lock.
 */
#include "aplikace.h"

#include "frame/startup.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Skeleton", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  // Fills m_titulek, which the next call needs as the caption.
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  if (!frame::show_main_window(*this, 800, 600, m_titulek, WS_OVERLAPPEDWINDOW)) return E_FAIL;
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}
