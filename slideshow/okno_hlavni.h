// The presentation window: the slides over the whole primary screen, one
// after another on timer 1, stepped and ended from the keyboard.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "frame/main_window.h"

class OknoHlavni : public CWindowImpl<OknoHlavni, CWindow, CNullTraits>, public frame::MainWindowHandlers<OknoHlavni> {
 public:
  ~OknoHlavni();

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(OknoHlavni)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
  END_MSG_MAP()

  // Creates the full-screen window with the first tick queued, starts the
  // timer, hides the cursor and shows it. A window that cannot be created
  // raises CAtlException.
  void Vytvor();
  // The decoded image on the screen is released before GDI+ shuts down.
  void UvolniObrazek() { m_obrazek.reset(); }

 private:
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Keys act when released, so a key held down steps once.
  LRESULT OnKeyUp(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The timer id is not looked at: key steps post the same tick.
  LRESULT OnTimer(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);

  void SpustCasovac();
  void ZastavCasovac();
  // Stops the timer, queues a tick and starts the timer again, so the step
  // shows after the key message and the next slide follows a full interval later.
  void Krok();

  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;
  HBRUSH m_stetecPozadi = nullptr;
  int m_index = -1;
  bool m_casovacBezi = false;
};
