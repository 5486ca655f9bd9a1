// The saving program's module: the GDI+ session and the title.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Aplikace : public CAtlExeModuleT<Aplikace> {
 public:
  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();
};

extern Aplikace aplikace;
