/*
 * Starts and ends the program around the ATL message loop. Command-line words lead to the slide
 * window and S_OK, which lets the loop run; without them the settings dialog runs modally and
 * S_FALSE skips the loop. PostMessageLoop follows either success and releases what the start-up
 * acquired.
 */
#include "aplikace.h"

#include "dlg_nastaveni.h"
#include "frame/startup.h"
#include "okno_hlavni.h"
#include "show/settings_key.h"
#include "show/slide_list.h"

namespace {
// Static because the window must outlive Spust, which returns before the message loop runs.
OknoHlavni okno;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  if (!m_titulek.LoadString(IDS_TITULEK)) return E_HANDLE;
  if (!frame::load_icons(IDI_IKONA, &m_velkaIkona, &m_malaIkona)) return E_HANDLE;
  try {
    return Spust();
  } catch (const CAtlException&) {
    return E_FAIL;
  }
}

HRESULT Aplikace::Spust() {
  // Defaults come before loading, since an absent registry value leaves its member as set here.
  m_barvaPozadi = GetSysColor(COLOR_BACKGROUND);
  m_interval = 5;
  m_opakovat = 0;
  NactiNastaveni();
  // Any word counts, even one that names no image: the list then stays empty and the first tick
  // closes the window.
  if (__argc > 1) {
    slideshow::append_slides(__argc, __wargv, m_snimky);
    if (!frame::start_gdiplus(&m_gdiplusToken)) return E_FAIL;
    okno.Vytvor();
    return S_OK;
  }
  // No file words: the settings instead of a show; GDI+ is never started.
  DlgNastaveni dialog;
  dialog.DoModal(GetActiveWindow());
  if (FAILED(dialog.m_chybaUlozeni)) return E_FAIL;
  return S_FALSE;
}

HRESULT Aplikace::PostMessageLoop() {
  ShowCursor(TRUE);
  // okno itself is destroyed only at process exit, too late for a GDI+ image.
  okno.UvolniObrazek();
  frame::stop_gdiplus(m_gdiplusToken);
  frame::destroy_icons(m_velkaIkona, m_malaIkona);
  Unlock();
  return S_OK;
}

void Aplikace::NactiNastaveni() {
  slideshow::load_settings(kKlicNastaveni, {{u"barvaPozadi", &m_barvaPozadi},
                                            {u"interval", &m_interval},
                                            {u"cyklickyOpakovat", &m_opakovat}});
}

void Aplikace::UlozNastaveni() {
  slideshow::save_settings(kKlicNastaveni, {{u"barvaPozadi", &m_barvaPozadi},
                                            {u"interval", &m_interval},
                                            {u"cyklickyOpakovat", &m_opakovat}});
}
