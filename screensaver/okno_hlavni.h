// The full-screen window: the photographs of the folder over the whole
// primary screen, one after another on timer 1 in an endless loop, until a
// key, a mouse button, the wheel or a movement of the mouse ends it.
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
    MESSAGE_HANDLER(WM_CREATE, OnCreate)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_KEYUP, OnUkonci)
    MESSAGE_HANDLER(WM_LBUTTONUP, OnUkonci)
    MESSAGE_HANDLER(WM_RBUTTONUP, OnUkonci)
    MESSAGE_HANDLER(WM_MBUTTONUP, OnUkonci)
    MESSAGE_HANDLER(WM_MOUSEWHEEL, OnUkonci)
    MESSAGE_HANDLER(WM_TIMER, OnTimer)
    MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
  END_MSG_MAP()

  // Creates the window, finds the photographs (a missing folder ends the
  // show at once), queues the first tick, sets the timer and shows the
  // window. With `cil`, the window covers the client area of that window of
  // another program instead of the screen; the other program ends the show.
  // A window that cannot be created raises CAtlException.
  void Vytvor(HWND cil = nullptr);
  // The decoded photograph is released before GDI+ shuts down.
  void UvolniObrazek() { m_obrazek.reset(); }

 private:
  // Keeps the cursor position the movement test measures from.
  LRESULT OnCreate(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // A key or mouse button released, or the wheel turned: the end. System
  // keys (Alt, F10) come as WM_SYSKEYUP and do not end it.
  LRESULT OnUkonci(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnTimer(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnMouseMove(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);

  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;
  HBRUSH m_stetecPozadi = nullptr;
  CSimpleArray<CString> m_fotky;
  int m_index = -1;
  POINT m_vychozi = {0, 0};
  LPARAM m_posledniPoloha = 0;
};
