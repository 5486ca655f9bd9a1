// The pixel editor's module, which is also its main window: an image fitted
// to the window whose pixels the edits rewrite in place, saved on request.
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
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image shown, or none
  WCHAR m_cesta[MAX_PATH] = {};                // last path of either file dialog, and their buffer
  CString m_titulek;                           // caption of the window and the error boxes

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_KOSTKY, OnUprava)
    COMMAND_ID_HANDLER(ID_NEGATIV, OnUprava)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_SEDA, OnUprava)
    COMMAND_ID_HANDLER(ID_ULOZIT, OnUlozit)
    COMMAND_ID_HANDLER(ID_ZAVRIT, OnZavrit)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Runs `uprava` on the locked pixels of the current image and repaints;
  // nothing without an image or when the lock fails.
  void Upravit(void (*uprava)(Gdiplus::BitmapData&));

  // Releases the image; the default procedure then destroys the window.
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The image fitted and centred; without an image the default procedure
  // lets the class brush erase the window.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "N&egativ", "&Stupně šedé" and "&Kostky".
  LRESULT OnUprava(WORD code, WORD id, HWND control, BOOL& handled);
  // "&Otevřít": the open dialog proposing the last path, then decode.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  // "&Uložit": the save dialog, then the encoder of the chosen extension.
  LRESULT OnUlozit(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
