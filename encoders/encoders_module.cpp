#include "encoders_module.h"

#include <platform/gdiplus.h>

#include "dlg_hlavni.h"
#include "frame/startup.h"

HRESULT CEncodersModule::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  if (!frame::start_gdiplus(&m_gdiplusToken)) return E_FAIL;
  {
    DlgHlavni dialog;
    dialog.DoModal(::GetActiveWindow());
  }
  Gdiplus::GdiplusShutdown(m_gdiplusToken);
  m_gdiplusToken = 0;
  return S_FALSE;
}

HRESULT CEncodersModule::PostMessageLoop() {
  Unlock();
  return S_OK;
}
