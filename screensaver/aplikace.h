// The application module: the settings and the start-up that picks the mode
// of the command line (full screen, preview or settings).
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace> {
 public:
  static constexpr LPCWSTR kKlicNastaveni = u"Software\\Varneta\\Demo\\Screensaver";
  static constexpr LPCWSTR kTridaNahled = u"ScreensaverNahled";
  static constexpr LPCWSTR kTridaHlavni = u"ScreensaverHlavni";

  HICON m_velkaIkona = nullptr;  // icon 201 at 32 x 32, for the settings dialog
  HICON m_malaIkona = nullptr;   // and at 16 x 16
  CString m_argumenty;           // the command line after the program name
  CString m_slozka;              // whose photographs are shown
  DWORD m_interval = 5;          // seconds per photograph
  COLORREF m_barvaPozadi = 0;    // around the photograph
  ULONG_PTR m_gdiplusToken = 0;
  HWND m_nahledRodic = nullptr;  // the window the preview is shown in

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();

  // The defaults: desktop colour, 5 seconds, the user's picture folder.
  void VychoziNastaveni();
  // Reads the registry values over the members; absent ones keep theirs, as
  // all do when the store can neither be written nor holds the key. A folder
  // value that is not text raises CAtlException.
  void NactiNastaveni();
  // Writes the colour, the interval and the folder; the first failure raises.
  void UlozNastaveni();

 private:
  HRESULT Nastaveni();
  HRESULT Nahled();
  // `cil`: another program's window to draw the show into, or null.
  HRESULT CelaObrazovka(HWND cil);
};

// The module object of the process.
extern Aplikace aplikace;
