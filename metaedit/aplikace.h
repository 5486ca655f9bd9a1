// The EXIF text-tag editor's module, which is also its modal main dialog:
// a preview of the photograph and its title, author and copyright texts.
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace>, public CDialogImpl<Aplikace> {
 public:
  enum { IDD = IDD_HLAVNI };

  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;
  HICON m_velkaIkona = nullptr;
  HICON m_malaIkona = nullptr;
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the photograph being edited, or none
  WCHAR m_cesta[MAX_PATH] = {};                // the open dialog's file buffer, and the file a save replaces

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_INITDIALOG, OnInitDialog)
    MESSAGE_HANDLER(WM_DRAWITEM, OnDrawItem)
    COMMAND_HANDLER(IDCANCEL, BN_CLICKED, OnKonec)
    COMMAND_HANDLER(IDOK, BN_CLICKED, OnKonec)
    COMMAND_HANDLER(IDC_OTEVRIT, BN_CLICKED, OnOtevrit)
    COMMAND_HANDLER(IDC_ULOZIT, BN_CLICKED, OnUlozit)
    COMMAND_HANDLER(IDC_ZAVRIT, BN_CLICKED, OnZavrit)
    REFLECT_NOTIFICATIONS()
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  LRESULT OnInitDialog(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The preview erased whole, then the photograph at its top-left corner,
  // scaled down to fit; not handled (FALSE) when no photograph was drawn.
  LRESULT OnDrawItem(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "Konec", Enter, Esc and the close box: the dialog ends with that id.
  LRESULT OnKonec(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  // Writes the non-empty fields into the tags of the image's file, its
  // picture untouched; a save that fails leaves the file as it was and says so.
  LRESULT OnUlozit(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void VyprazdniPole();
  // Decodes `m_cesta` as the current image; none when it fails.
  bool NactiObrazek();
};
