// The histogram program's module, which is also its main window: the image
// fitted above four 256 x 100 histograms (brightness, red, green, blue).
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
  static constexpr int kHistogramWidth = 256;
  static constexpr int kHistogramHeight = 100;

  CString m_titulek;
  ULONG_PTR m_gdiplusToken = 0;
  std::unique_ptr<Gdiplus::Bitmap> m_obrazek;  // the image shown, or none
  // Created together by the first computation that finds an image, then kept.
  std::unique_ptr<Gdiplus::Bitmap> m_histogramJas;
  std::unique_ptr<Gdiplus::Bitmap> m_histogramCervena;
  std::unique_ptr<Gdiplus::Bitmap> m_histogramZelena;
  std::unique_ptr<Gdiplus::Bitmap> m_histogramModra;
  WCHAR m_cesta[MAX_PATH] = {};  // last image, and the open dialog's file buffer

  static CWndClassInfo& GetWndClassInfo();

  BEGIN_MSG_MAP(Aplikace)
    MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    MESSAGE_HANDLER(WM_PAINT, OnPaint)
    MESSAGE_HANDLER(WM_GETMINMAXINFO, OnGetMinMaxInfo)
    COMMAND_ID_HANDLER(ID_KONEC, OnKonec)
    COMMAND_ID_HANDLER(ID_OTEVRIT, OnOtevrit)
    COMMAND_ID_HANDLER(ID_ZAVRIT, OnZavrit)
    COMMAND_ID_HANDLER(ID_HISTOGRAM, OnHistogram)
    COMMAND_ID_HANDLER(ID_HISTOGRAM_VAZENY, OnHistogram)
    COMMAND_ID_HANDLER(ID_SEDA, OnSeda)
    COMMAND_ID_HANDLER(ID_SEDA_VAZENA, OnSeda)
  END_MSG_MAP()

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Redraws the four histogram images from the current image and repaints;
  // nothing without an image.
  void SpocitejHistogramy(bool vazeny);
  // Rewrites every pixel of the current image by its brightness and
  // repaints; the histograms stay as they were.
  void PrevedNaSedou(bool vazeny);

  // The image fitted above the histograms; without an image the default
  // procedure lets the class brush erase the window.
  LRESULT OnPaint(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // Never narrower than the two histogram columns.
  LRESULT OnGetMinMaxInfo(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled);
  // "&Otevřít": the open dialog proposing the last path, decode, histograms
  // by plain brightness.
  LRESULT OnOtevrit(WORD code, WORD id, HWND control, BOOL& handled);
  LRESULT OnZavrit(WORD code, WORD id, HWND control, BOOL& handled);
  // "&Histogram" and "&Histogram vážený".
  LRESULT OnHistogram(WORD code, WORD id, HWND control, BOOL& handled);
  // The two conversions to grey.
  LRESULT OnSeda(WORD code, WORD id, HWND control, BOOL& handled);

 private:
  void Prekreslit() { RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW); }
};
