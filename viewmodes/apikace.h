// The display-modes program's module: the GDI+ session and the title.
#pragma once

#include <platform/atl.h>
#include <platform/gdiplus.h>

#include "resource_ids.h"

class Apikace : public CAtlExeModuleT<Apikace> {
 public:
  ULONG_PTR m_gdiplusToken = 0;
  CString m_titulek;

  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();
};

extern Apikace aplikace;
