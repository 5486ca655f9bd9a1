// The handlers that every program's main window has in the same form. A
// window class derives from MainWindowHandlers<itself> and names them in its
// message map as usual:
//   MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
//   COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
#pragma once

#include <platform/atl.h>

namespace frame {

template <class Window>
class MainWindowHandlers {
 public:
  // Ends the loop; the default procedure still sees the message.
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, BOOL& handled) {
    PostQuitMessage(0);
    handled = FALSE;
    return 0;
  }

  // "&Konec": closes the window as its close box does, by a posted WM_CLOSE.
  LRESULT OnKonec(WORD, WORD, HWND, BOOL&) {
    PostMessageW(static_cast<Window*>(this)->m_hWnd, WM_CLOSE, 0, 0);
    return 0;
  }
};

}  // namespace frame
