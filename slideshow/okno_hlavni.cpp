/*
 * Runs the show as a chain of WM_TIMER messages. Vytvor posts the first tick itself, so the first
 * slide does not wait for an interval; later ticks come from the timer or from key steps. OnTimer
 * advances m_index and loads that slide, and OnPaint draws the image left in m_obrazek.
 * m_casovacBezi records whether the timer is set, so starting or stopping it twice does nothing.
 */
#include "okno_hlavni.h"

#include "aplikace.h"
#include "frame/startup.h"
#include "show/fatal_error.h"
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
  static CWndClassInfo wc =
      frame::main_window_class(Aplikace::kTridaOkna, CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, 0, nullptr, 0, StartWindowProc);
  return wc;
}

void OknoHlavni::Vytvor() {
  // The brush takes the colour as it is now, so the settings must be loaded before this call.
  m_stetecPozadi = CreateSolidBrush(aplikace.m_barvaPozadi);
  RECT rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  if (!Create(nullptr, rect, nullptr, WS_POPUP, 0)) AtlThrowLastWin32();
  PostMessage(WM_TIMER, kCasovac, 0);
  SpustCasovac();
  ShowCursor(FALSE);
  // Already covers the screen: not centred, not topmost.
  ShowWindow(SW_SHOW);
}

// The interval is read at each start: 5 seconds give a period of 5000 ms.
void OknoHlavni::SpustCasovac() {
  if (m_casovacBezi) return;
  // The period is a 32-bit product; hand-edited intervals wrap as they may.
  if (!SetTimer(kCasovac, aplikace.m_interval * 1000u)) slideshow::fatal_error(aplikace.m_titulek);
  m_casovacBezi = true;
}

void OknoHlavni::ZastavCasovac() {
  if (!m_casovacBezi) return;
  if (!KillTimer(kCasovac)) slideshow::fatal_error(aplikace.m_titulek);
  m_casovacBezi = false;
}

// Also ends a pause, since the timer runs afterwards whether or not it ran before.
void OknoHlavni::Krok() {
  ZastavCasovac();
  PostMessage(WM_TIMER, kCasovac, 0);
  SpustCasovac();
}

LRESULT OknoHlavni::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) {
    // With no image yet, the default handling validates the window; otherwise WM_PAINT would keep
    // coming.
    handled = FALSE;
    return 0;
  }
  return slideshow::paint_slide(m_hWnd, m_obrazek.get(), m_stetecPozadi);
}

LRESULT OknoHlavni::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  ZastavCasovac();
  ShowCursor(TRUE);
  // Passed on so that the default handling destroys the window.
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnKeyUp(UINT, WPARAM wparam, LPARAM, BOOL& handled) {
  switch (wparam) {
    case VK_ESCAPE:
      PostMessage(WM_CLOSE);
      break;
    case VK_PAUSE:
      if (m_casovacBezi) ZastavCasovac();
      else SpustCasovac();
      break;
    case VK_RIGHT:
    case VK_DOWN:
      Krok();
      break;
    case VK_LEFT:
    case VK_UP:
      // The tick adds one again.
      if (m_index > 0) {
        ZastavCasovac();
        // From index 3 this gives 1 and the tick shows 2; from 1 it gives -1 and the tick shows 0.
        m_index -= 2;
        PostMessage(WM_TIMER, kCasovac, 0);
        SpustCasovac();
      }
      break;
    default:
      break;
  }
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnTimer(UINT, WPARAM, LPARAM, BOOL&) {
  const int pocet = aplikace.m_snimky.GetSize();
  int dalsi = slideshow::next_slide_index(m_index, pocet, aplikace.m_opakovat != 0);
  // With three slides and no repeat, a tick at index 2 gets -1; an empty list gets it on the first
  // tick.
  if (dalsi < 0) {
    // The last slide stays on the screen until the window is gone.
    m_index = m_index + 1;
    PostMessage(WM_CLOSE);
    return 0;
  }
  m_index = dalsi;
  CString cesta = aplikace.m_snimky[m_index];
  slideshow::show_slide(m_hWnd, m_obrazek, cesta);
  return 0;
}
