#include "apikace.h"

#include "frame/startup.h"
#include "okno_hlavni.h"

namespace {
OknoHlavni okno;
}

HRESULT Apikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 800, 600};
  if (!okno.Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW, 0)) return E_HANDLE;
  okno.CenterWindow();
  okno.ShowWindow(SW_SHOW);
  return S_OK;
}

HRESULT Apikace::PostMessageLoop() {
  // Normally gone with WM_CLOSE already.
  okno.m_obrazek.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}
