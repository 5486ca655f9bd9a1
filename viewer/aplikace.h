// The viewer's module, which is also its main window: one photograph fitted
// and centred on a tiled wood background.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace>,
                 public CWindowImpl<Aplikace>,
                 public frame::MainWindowHandlers<Aplikace> {
 public:
  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;
  HBRUSH m_pozadi = nullptr;                 // pattern brush of bitmap 203
  WCHAR m_cesta[MAX_PATH] = {};              // last image, and the open dialog's file buffer
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image shown, or none

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
    MESSAGE_HANDLER(WM_DROPFILES, OnDropFiles)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_ZAVRIT, OnZavrit)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Decodes `path` as the new current image and repaints; false (and no
  // image) when it cannot be decoded.
  bool NactiObrazek(const WCHAR* path);

  // Releases the image; the default procedure then destroys the window.
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Nothing is erased: every paint covers the whole client area.
  LRESULT OnEraseBkgnd(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Loads the first dropped file; the others are ignored.
  LRESULT OnDropFiles(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Composes background and image off-screen, then one copy to the window.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "&Otevřít": the open dialog proposing the last path, then load.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
