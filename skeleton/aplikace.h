// The application module, which is also the main window.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace>,
                 public CWindowImpl<Aplikace>,
                 public frame::MainWindowHandlers<Aplikace> {
 public:
  // Filled at start-up and handed to stop_gdiplus at the end.
  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;

  static CWndClassInfo& GetWndClassInfo();

  // Konec only posts WM_CLOSE; the WM_DESTROY that follows ends the loop with WM_QUIT.
  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();
};
