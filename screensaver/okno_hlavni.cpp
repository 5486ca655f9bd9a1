#include "okno_hlavni.h"

#include "aplikace.h"
#include "frame/startup.h"
#include "saver/end_test.h"
#include "saver/photo_list.h"
#include "show/slide_paint.h"
#include "show/slide_tick.h"

namespace {
constexpr UINT_PTR kCasovac = 1;
}

OknoHlavni::~OknoHlavni() {
  if (m_stetecPozadi) DeleteObject(m_stetecPozadi);
}

CWndClassInfo& OknoHlavni::GetWndClassInfo() {
  // No icon, no background (every pixel comes from the paint), no menu.
  static CWndClassInfo wc = frame::main_window_class(Aplikace::kTridaHlavni, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0,
                                                     nullptr, 0, StartWindowProc);
  return wc;
}

void OknoHlavni::Vytvor(HWND cil) {
  m_stetecPozadi = CreateSolidBrush(aplikace.m_barvaPozadi);
  RECT rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (cil && !::GetClientRect(cil, &rect)) AtlThrowLastWin32();
  if (!Create(cil, rect, nullptr, cil ? WS_CHILD : WS_POPUP, 0)) AtlThrowLastWin32();
  if (!screensaver::find_photos(aplikace.m_slozka, m_fotky)) PostMessage(WM_CLOSE);
  PostMessage(WM_TIMER, kCasovac, 0);
  // Without a timer the first photograph simply stays.
  SetTimer(kCasovac, aplikace.m_interval * 1000u);
  ShowWindow(SW_SHOW);
}

LRESULT OknoHlavni::OnCreate(UINT, WPARAM, LPARAM, BOOL& handled) {
  GetCursorPos(&m_vychozi);
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
  // Before the first photograph (or with none in the folder) the screen
  // shows the bare background colour.
  return slideshow::paint_slide(m_hWnd, m_obrazek.get(), m_stetecPozadi);
}

LRESULT OknoHlavni::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  KillTimer(kCasovac);
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnUkonci(UINT, WPARAM, LPARAM, BOOL& handled) {
  PostMessage(WM_CLOSE);
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnTimer(UINT, WPARAM, LPARAM, BOOL&) {
  const int pocet = m_fotky.GetSize();
  if (pocet == 0) return 0;
  // The screen saver always starts again after the last photograph.
  m_index = slideshow::next_slide_index(m_index, pocet, true);
  CString cesta = m_fotky[m_index];
  slideshow::show_slide(m_hWnd, m_obrazek, cesta);
  return 0;
}

LRESULT OknoHlavni::OnMouseMove(UINT, WPARAM, LPARAM lparam, BOOL& handled) {
  m_posledniPoloha = lparam;
  if (screensaver::moved_far_enough(m_vychozi, lparam)) PostMessage(WM_CLOSE);
  handled = FALSE;
  return 0;
}
