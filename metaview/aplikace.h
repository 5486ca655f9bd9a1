// The metadata viewer's module, which is also its main window: a photograph
// scaled into the upper part, the list of its EXIF rows along the bottom.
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
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the photograph shown, or none
  WCHAR m_cesta[MAX_PATH] = {};                // last chosen file, and the open dialog's file buffer
  HWND m_seznam = nullptr;                     // the list view of the rows

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_SIZE, OnSize)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_ZAVRIT, OnZavrit)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Decodes `m_cesta` as the new photograph and lists its rows. A file that
  // cannot be decoded leaves no image, no rows and an empty path.
  bool NactiObrazek();

  // The picture over the erased background; without one, the default
  // procedure erases the background.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Keeps the list along the bottom edge.
  LRESULT OnSize(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  bool VytvorSeznam();
  void NaplnSeznam();
  // The list along the bottom of a client area of `sirka` x `vyska`.
  void PosunSeznam(int sirka, int vyska);
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
