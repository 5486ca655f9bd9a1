/*
 * Starts the GDI+ session, the window and the command-line image before the message loop;
 * afterwards frees the image before the session, since GDI+ objects must not outlive it.
 */
#include "apikace.h"

#include "frame/command_line.h"
#include "frame/startup.h"
#include "okno_hlavni.h"

namespace {
OknoHlavni okno;
}

HRESULT Apikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  if (!frame::show_main_window(okno, 800, 600, m_titulek, WS_OVERLAPPEDWINDOW)) return E_HANDLE;
  frame::open_command_line_image(okno.m_hWnd, ID_OTEVRIT);
  return S_OK;
}

HRESULT Apikace::PostMessageLoop() {
  // Normally gone with WM_CLOSE already.
  okno.m_obrazek.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}
