// The main window: one of the three scenes, chosen from the menu.
#pragma once

#include <platform/atl.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class OknoHlavni : public CWindowImpl<OknoHlavni>, public frame::MainWindowHandlers<OknoHlavni> {
 public:
  // 0 lines, 1 areas, 2 text.
  int m_scena = 0;

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(OknoHlavni)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_CARY, OnScena)
    COMMAND_ID_HANDLER(ID_PLOCHY, OnScena)
    COMMAND_ID_HANDLER(ID_TEXT, OnScena)
  END_MSG_MAP()

  // Draws the chosen scene over the class brush's erase; nothing for a
  // scene number out of range.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "Čáry", "Plochy", "Text": store the scene and repaint at once.
  LRESULT OnScena(WORD code, WORD id, HWND control, BOOL& handled);
};
