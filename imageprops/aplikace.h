// The image properties program's module, which is also its modal main
// dialog: nine lines of facts about an opened image file and a preview.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace>, public CDialogImpl<Aplikace> {
 public:
  enum { IDD = IDD_HLAVNI };

  WCHAR m_cesta[MAX_PATH] = {};                // the open dialog's file buffer
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image in the preview, or none

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnKonec)
    COMMAND_HANDLER(IDOK, BN_CLICKED, OnKonec)
    COMMAND_HANDLER(IDC_OTEVRIT, BN_CLICKED, OnOtevrit)
  END_MSG_MAP()

  // Runs the dialog with GDI+ around it; S_FALSE, so no message loop follows.
  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // The preview cleared to the dialog's face, then a thumbnail of the fitted
  // size at its top-left corner; FALSE when no picture was drawn.
  LRESULT OnDrawItem(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "OK", Esc and the close box: the dialog ends with that id.
  LRESULT OnKonec(WORD code, WORD id, HWND control, BOOL& handled);
  // Decodes the chosen file and fills the lines; a file that does not
  // decode leaves the lines as they were and no image.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void VypisSoubor();
};
