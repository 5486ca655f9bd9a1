// The colours program's module, which is also its main window: a sample of
// stripes or a grey gradient over a tiled wood texture, whose pixels of a
// picked colour turn partly transparent.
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
  CString m_titulek;
  ULONG_PTR m_gdiplusToken = 0;
  std::unique_ptr<Gdiplus::Bitmap> m_vzorek;  // 32-bit ARGB, the client area's size when drawn; or none
  HBRUSH m_pozadi = nullptr;                  // the wood texture, the class background
  COLORREF m_vlastniBarvy[16] = {};           // the colour dialog's custom colours, kept between dialogs

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_ZAKLADNI, OnZakladni)
    COMMAND_ID_HANDLER(ID_PRECHOD, OnPrechod)
    COMMAND_ID_HANDLER(ID_VYBRAT, OnVybrat)
    COMMAND_ID_HANDLER(ID_PRIDAT, OnVybrat)
    MESSAGE_HANDLER(WM_LBUTTONUP, OnLButtonUp)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Marks the pixels of `barva` partly transparent (the others opaque, or
  // as they were with `ponechat`) and repaints; nothing without a sample.
  void OznacitBarvu(COLORREF barva, bool ponechat);

  // The sample at natural size from the top-left corner over the erased
  // texture; the default procedure without a sample.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "Základní barvy": eight stripes of the basic colours.
  LRESULT OnZakladni(WORD code, WORD id, HWND control, BOOL& handled);
  // "Barevný přechod": black to white from left to right.
  LRESULT OnPrechod(WORD code, WORD id, HWND control, BOOL& handled);
  // "Vybrat průhlednou barvu" and "Přidat průhlednou barvu": the colour dialog.
  LRESULT OnVybrat(WORD code, WORD id, HWND control, BOOL& handled);
  // The colour shown under the pointer, added to the marks with Ctrl held.
  LRESULT OnLButtonUp(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);

 private:
  // A new transparent sample of the client area's size and a surface on it.
  bool NovyVzorek();
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
