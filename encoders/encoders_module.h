// The codec listing's module: GDI+ around one run of the main dialog.
#pragma once

#include <platform/atl.h>

class CEncodersModule : public CAtlExeModuleT<CEncodersModule> {
 public:
  ULONG_PTR m_gdiplusToken = 0;

  // Runs the dialog to its end; S_FALSE, so no message loop follows.
  HRESULT PreMessageLoop(int show);
  HRESULT PostMessageLoop();
};
