// The transparency program's module, which is also its main window: an image
// over a tiled wood texture whose alpha the commands rewrite, saved as PNG.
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
  WCHAR m_cesta[MAX_PATH] = {};                // last opened path, the open dialog's buffer
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // always 32-bit ARGB, or none
  HBRUSH m_pozadi = nullptr;                   // the wood texture

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_PRECHOD, OnAlfa)
    COMMAND_ID_HANDLER(ID_OD_STREDU, OnAlfa)
    COMMAND_ID_HANDLER(ID_ZRUSIT, OnAlfa)
    COMMAND_ID_HANDLER(ID_ULOZIT, OnUlozit)
    MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBkgnd)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // The texture over the client area, the image fitted into its top-left
  // corner and blended over it; the default procedure without an image.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The paint covers everything while an image is held.
  LRESULT OnEraseBkgnd(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  // "&Přechod", "&Od středu" and "&Zrušit průhlednost".
  LRESULT OnAlfa(WORD code, WORD id, HWND control, BOOL& handled);
  // A PNG file with the image's alpha; a failed save shows the save-error box.
  LRESULT OnUlozit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
