/*
 * Runs the modal dialog between starting and stopping GDI+, with the module locked meanwhile.
 */
#include "encoders_module.h"

#include <platform/gdiplus.h>

#include "dlg_hlavni.h"
#include "frame/startup.h"

HRESULT CEncodersModule::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(&m_gdiplusToken)) return E_FAIL;
  {
    // The inner scope destroys the dialog object before GDI+ stops.
    DlgHlavni dialog;
    dialog.DoModal(::GetActiveWindow());
  }
  frame::stop_gdiplus(m_gdiplusToken);
  return S_FALSE;
}

HRESULT CEncodersModule::PostMessageLoop() {
  Unlock();
  return S_OK;
}
