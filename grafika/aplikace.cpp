#include "aplikace.h"

#include "frame/startup.h"
#include "okno_hlavni.h"
#include "resource_ids.h"

namespace {
OknoHlavni okno;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  if (!m_titulek.LoadString(IDS_TITULEK)) return E_HANDLE;
  if (!frame::load_icons(IDI_IKONA, &m_velkaIkona, &m_malaIkona)) return E_HANDLE;
  if (!frame::start_gdiplus(&m_gdiplusToken)) return E_FAIL;
  // A window that cannot be created ends start-up, as in the other
  // programs, rather than leaving a loop without a window.
  if (!frame::show_main_window(okno, 500, 600, m_titulek, WS_OVERLAPPEDWINDOW)) return E_HANDLE;
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  frame::stop_gdiplus(m_gdiplusToken);
  frame::destroy_icons(m_velkaIkona, m_malaIkona);
  Unlock();
  return S_OK;
}
