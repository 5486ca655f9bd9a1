// The graphics samples' module: the GDI+ session, the title and the icons;
// the main window is a separate object.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

class Aplikace : public CAtlExeModuleT<Aplikace> {
 public:
  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;
  HICON m_velkaIkona = nullptr;
  HICON m_malaIkona = nullptr;

  // A missing title or icon ends start-up with E_HANDLE.
  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();
};
