// The application module: the settings, the slide list and the start-up
// that chooses between the presentation and the settings dialog.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace> {
 public:
  static constexpr LPCWSTR kKlicNastaveni = u"Software\\Varneta\\Demo\\Slideshow";
  static constexpr LPCWSTR kTridaOkna = u"Slideshow";

  HICON m_velkaIkona = nullptr;  // icon 201 at 32 x 32, for the settings dialog
  HICON m_malaIkona = nullptr;   // and at 16 x 16
  ULONG_PTR m_gdiplusToken = 0;
  DWORD m_interval = 5;        // seconds per slide
  COLORREF m_barvaPozadi = 0;  // around the image
  DWORD m_opakovat = 0;        // non-zero: start again after the last slide
  CSimpleArray<CString> m_snimky;
  CString m_titulek;

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // Reads the registry values over the members; absent ones keep theirs.
  void NactiNastaveni();
  // Writes all three members.
  void UlozNastaveni();

 private:
  HRESULT Spust();
};

// The module object of the process.
extern Aplikace aplikace;
