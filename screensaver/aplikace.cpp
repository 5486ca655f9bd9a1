#include "aplikace.h"

#include <cstdlib>

#include <platform/shell.h>
#include <platform/utf.h>

#include "dlg_nastaveni.h"
#include "frame/startup.h"
#include "okno_hlavni.h"
#include "okno_nahled.h"
#include "saver/folder_value.h"
#include "saver/mode.h"
#include "show/settings_key.h"

namespace {
OknoHlavni okno;
OknoNahled nahled;
}  // namespace

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  // A running full-screen screen saver is never started twice.
  if (FindWindowW(kTridaHlavni, nullptr)) return S_FALSE;
  Lock();
  if (!frame::start_program(&m_gdiplusToken)) return E_FAIL;
  if (!frame::load_icons(IDI_IKONA, &m_velkaIkona, &m_malaIkona)) return E_HANDLE;
  // A screen-saver daemon names the window it shows in its environment.
  const char* promenna = std::getenv("XSCREENSAVER_WINDOW");
  CString oknoDemona(platform::to_utf16(promenna ? promenna : "").c_str());
  screensaver::ModeChoice mode = screensaver::choose_mode(m_argumenty, oknoDemona);
  switch (mode.mode) {
    case screensaver::Mode::Preview:
      m_nahledRodic = mode.parent;
      return Nahled();
    case screensaver::Mode::FullScreen:
      return CelaObrazovka(mode.parent);
    case screensaver::Mode::Settings:
      break;
  }
  return Nastaveni();
}

HRESULT Aplikace::Nastaveni() {
  VychoziNastaveni();
  try {
    NactiNastaveni();
  } catch (const CAtlException&) {
    // The dialog opens on what could be read; OK writes all three values
    // again, each in its own type, so a bad value gets repaired, never spread.
  }
  HRESULT result = S_FALSE;
  {
    DlgNastaveni dialog;
    dialog.DoModal(GetActiveWindow());
    // As in the slideshow: a store that cannot be written ends with E_FAIL.
    if (FAILED(dialog.m_chybaUlozeni)) result = E_FAIL;
  }
  frame::destroy_icons(m_velkaIkona, m_malaIkona);
  return result;
}

HRESULT Aplikace::Nahled() {
  try {
    VychoziNastaveni();
    NactiNastaveni();
    nahled.Vytvor(m_nahledRodic);
    return S_OK;
  } catch (const CAtlException&) {
    return S_FALSE;
  }
}

HRESULT Aplikace::CelaObrazovka(HWND cil) {
  try {
    VychoziNastaveni();
    NactiNastaveni();
    ShowCursor(FALSE);
    okno.Vytvor(cil);
    return S_OK;
  } catch (const CAtlException&) {
    ShowCursor(TRUE);
    return S_FALSE;
  }
}

HRESULT Aplikace::PostMessageLoop() {
  ShowCursor(TRUE);
  okno.UvolniObrazek();
  nahled.UvolniObrazek();
  frame::stop_gdiplus(m_gdiplusToken);
  frame::destroy_icons(m_velkaIkona, m_malaIkona);
  Unlock();
  return S_OK;
}

void Aplikace::VychoziNastaveni() {
  m_barvaPozadi = GetSysColor(COLOR_BACKGROUND);
  m_interval = 5;
  WCHAR obrazky[MAX_PATH] = {};
  SHGetFolderPathW(nullptr, CSIDL_MYPICTURES, nullptr, SHGFP_TYPE_CURRENT, obrazky);
  m_slozka = obrazky;
}

void Aplikace::NactiNastaveni() {
  slideshow::SettingsKey klic(kKlicNastaveni, slideshow::SettingsKey::ForReading{});
  klic.ReadDword(u"barvaPozadi", &m_barvaPozadi);
  klic.ReadDword(u"interval", &m_interval);
  screensaver::read_folder(klic, u"slozka", &m_slozka);
  klic.Close();
}

void Aplikace::UlozNastaveni() {
  slideshow::SettingsKey klic(kKlicNastaveni);
  klic.WriteDword(u"barvaPozadi", m_barvaPozadi);
  klic.WriteDword(u"interval", m_interval);
  screensaver::write_folder(klic, u"slozka", m_slozka);
  klic.Close();
}
