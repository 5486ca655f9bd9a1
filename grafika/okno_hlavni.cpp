/*
 * Shows one of three drawings in the window and lets menu commands switch between them. OnScena
 * turns a command number into m_scena and forces a repaint, and OnPaint reads m_scena to pick the
 * drawing for the current client size.
 */
#include "okno_hlavni.h"

#include "frame/startup.h"
#include "sceny.h"

CWndClassInfo& OknoHlavni::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"GrafikaGdiPlus", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

LRESULT OknoHlavni::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
  RECT client;
  GetClientRect(&client);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  switch (m_scena) {
    case 0:
      grafika::kresli_cary(dc, client.right, client.bottom);
      break;
    case 1:
      grafika::kresli_plochy(dc, client.right, client.bottom);
      break;
    case 2:
      grafika::kresli_text(dc, client.right, client.bottom);
      break;
    default:
      break;
  }
  EndPaint(&ps);
  return 0;
}

LRESULT OknoHlavni::OnScena(WORD, WORD id, HWND, BOOL&) {
  // This relies on consecutive menu ids in scene order: ID_TEXT gives 32771 - 32769 = 2.
  m_scena = id - ID_CARY;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  return 0;
}
