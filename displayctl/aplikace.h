// The application module, which is also the hidden window behind the
// notification-area icon.
#pragma once

#include <platform/atl.h>
#include <platform/shell.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class DlgHlavni;

// The icon's callback message.
#define WM_IKONA (WM_APP + 1)

// Checks or greys the screen items of the pop-up menu for the system's
// current switches; both power-saving items are grey where the display has
// no power management (`uspornyDostupny` false).
void OznacMenu(HMENU menu, bool sporicPovolen, bool uspornyPovolen, bool uspornyDostupny = true);

class Aplikace : public CAtlExeModuleT<Aplikace>,
                 public CWindowImpl<Aplikace>,
                 public frame::MainWindowHandlers<Aplikace> {
 public:
  CString m_titulek;
  // The open display-mode dialog; null while none is open.
  DlgHlavni* m_dialog = nullptr;
  // The first failure of the menu or the icon; the program's result.
  HRESULT m_chyba = S_OK;

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_SYSCOMMAND, OnSysCommand)
    MESSAGE_HANDLER(WM_IKONA, OnIkona)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_SPUSTIT_SPORIC, OnSpustitSporic)
    COMMAND_ID_HANDLER(ID_POVOLIT_SPORIC, OnPovolitSporic)
    COMMAND_ID_HANDLER(ID_USPORNY_REZIM, OnUspornyRezim)
    COMMAND_ID_HANDLER(ID_POVOLIT_USPORNY, OnPovolitUsporny)
    COMMAND_ID_HANDLER(ID_REZIMY, OnRezimy)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

 private:
  // Fills the icon's record for adding or removing it.
  void DataIkony(NOTIFYICONDATAW* data);
  // Remembers a failed call; the program then ends with its error.
  void Selhalo();

  // Removes the icon first, then the default procedure destroys the window.
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Minimising also hides the window.
  LRESULT OnSysCommand(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // A released mouse button over the icon opens its menu.
  LRESULT OnIkona(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnSpustitSporic(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnPovolitSporic(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnUspornyRezim(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnPovolitUsporny(WORD code, WORD id, HWND control, BOOL& handled);
  // At most one dialog: a second choice brings the open one to the front.
  LRESULT OnRezimy(WORD code, WORD id, HWND control, BOOL& handled);
};

extern Aplikace aplikace;
