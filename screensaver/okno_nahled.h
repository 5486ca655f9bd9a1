// The preview: the fixed photograph with the program's name, inside the
// window the system names after "/p".
#pragma once

#include <memory>

#include <platform/atl.h>
#include <platform/gdiplus.h>

class OknoNahled : public CWindowImpl<OknoNahled, CWindow, CNullTraits> {
 public:
  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(OknoNahled)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
  END_MSG_MAP()

  // A child covering the client area of `rodic`, with the photograph of
  // bitmap 203, shown. A window that cannot be created raises CAtlException.
  void Vytvor(HWND rodic);
  void UvolniObrazek() { m_obrazek.reset(); }

 private:
  // The system destroys the preview with its parent: the program ends.
  LRESULT OnDestroy(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // The photograph fitted and centred on the button face, the name in
  // yellow over its top. Nothing ever changes, so there is no timer.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);

  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;
};
