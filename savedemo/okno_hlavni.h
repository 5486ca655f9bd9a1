// The main window: the opened image fitted to the window, saved under a typed
// name or as a series of JPEG qualities.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "frame/main_window.h"
#include "resource_ids.h"

class OknoHlavni : public CWindowImpl<OknoHlavni>, public frame::MainWindowHandlers<OknoHlavni> {
 public:
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image shown and saved, or none
  WCHAR m_cesta[MAX_PATH] = {};                // last path of either file dialog, and their buffer

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(OknoHlavni)
    MESSAGE_HANDLER(WM_CLOSE, OnClose)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_ULOZIT, OnUlozit)
    COMMAND_ID_HANDLER(ID_ULOZIT_JPEG, OnUlozitJpeg)
  END_MSG_MAP()

  // Releases the image; the default procedure then destroys the window.
  LRESULT OnClose(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The image fitted and centred; without an image the default procedure
  // lets the class brush show.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "&Otevřít": the open dialog proposing the last path, then decode.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  // "&Uložit": the save dialog, then the encoder of the chosen extension.
  LRESULT OnUlozit(WORD code, WORD id, HWND control, BOOL& handled);
  // "Uložit jako &JPEG": a folder, then the JPEG files of every quality; a
  // file that could not be written is reported once the series is done.
  LRESULT OnUlozitJpeg(WORD code, WORD id, HWND control, BOOL& handled);
};
