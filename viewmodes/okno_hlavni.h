// The main window: one image shown fitted, stretched, through a cached bitmap
// or as four copies drawn with different interpolation modes.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class OknoHlavni : public CWindowImpl<OknoHlavni>, public frame::MainWindowHandlers<OknoHlavni> {
 public:
  enum Rezim : int { PodleOkna = 0, CachedBitmap = 1, Roztahnout = 2, RuznaKvalita = 3 };

  WCHAR m_cesta[MAX_PATH] = {};                // the open dialog's buffer; emptied by a failed load
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image shown, or none
  int m_rezim = PodleOkna;                     // how the image is drawn

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(OknoHlavni)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_RANGE_HANDLER(ID_PODLE_OKNA, ID_RUZNA_KVALITA, OnRezim)
  END_MSG_MAP()

  // Releases the image; the default procedure then destroys the window.
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Draws the image by mode straight onto the window; without an image the
  // default procedure lets the class brush show.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "&Otevřít": the open dialog proposing the last path, then decode.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  // The four view commands.
  LRESULT OnRezim(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
