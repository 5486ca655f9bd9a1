/*
 * Fills a list box with the display's modes and switches the display to the chosen one. Each entry
 * carries its enumeration number as item data, while m_rezimy keeps the values shown at the same
 * index. A switch looks that number up again and goes ahead only if the values still agree.
 * Numbers count within one enumeration, raw or filtered, so the list and the lookup have to use
 * the same choice.
 */
#include "dlg_hlavni.h"

#include <platform/dialogs.h>
#include <platform/gdi.h>
#include <platform/user_display.h>

#include "aplikace.h"
#include "mode_text.h"

namespace {
// dmSize has to be set before the enumeration call, which reads it to learn the structure's size.
void PrazdnyRezim(DEVMODEW* rezim) {
  *rezim = {};
  rezim->dmSize = sizeof(DEVMODEW);
  rezim->dmDriverExtra = 0;
}
}  // namespace

bool DlgHlavni::Raw() { return IsDlgButtonChecked(IDC_POUZE_PODPOROVANE) != BST_CHECKED; }

void DlgHlavni::NaplnSeznam(bool raw) {
  HWND seznam = GetDlgItem(IDC_REZIMY);
  ::SendMessageW(seznam, LB_RESETCONTENT, 0, 0);
  m_rezimy.clear();
  DEVMODEW rezim;
  PrazdnyRezim(&rezim);
  for (DWORD cislo = 0; EnumDisplaySettingsExW(nullptr, cislo, &rezim, raw ? EDS_RAWMODE : 0); ++cislo) {
    std::u16string text =
        displayctl::mode_entry_text(rezim.dmPelsWidth, rezim.dmPelsHeight, rezim.dmBitsPerPel, rezim.dmDisplayFrequency);
    LRESULT index = ::SendMessageW(seznam, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    // A refused text gets no entry; after that, entry index and mode number differ, hence the
    // number kept as item data.
    if (index < 0) continue;
    ::SendMessageW(seznam, LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(cislo));
    // Growing by index relies on the list box appending; a sorted one would shift entries away
    // from their records.
    m_rezimy.resize(static_cast<size_t>(index) + 1);
    m_rezimy[static_cast<size_t>(index)] = {rezim.dmPelsWidth, rezim.dmPelsHeight, rezim.dmBitsPerPel,
                                            rezim.dmDisplayFrequency};
  }
  int pocet = static_cast<int>(::SendMessageW(seznam, LB_GETCOUNT, 0, 0));
  if (pocet > 0) ::SendMessageW(seznam, LB_SETCURSEL, 0, 0);
  SetDlgItemText(IDC_POCET, displayctl::mode_count_line(raw, pocet).c_str());
}

LRESULT DlgHlavni::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  SetWindowText(aplikace.m_titulek);
  HINSTANCE instance = _AtlBaseModule.GetResourceInstance();
  SetIcon(LoadIconW(instance, MAKEINTRESOURCEW(IDI_IKONA)), TRUE);
  SetIcon(static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_IKONA), IMAGE_ICON,
                                        GetSystemMetrics(SM_CXSMICON), GetSystemMetrics(SM_CYSMICON), 0)),
          FALSE);
  // The check box is still clear here, so Raw() would return true; the filter is therefore passed
  // outright.
  NaplnSeznam(false);
  CheckDlgButton(IDC_POUZE_PODPOROVANE, BST_CHECKED);

  HDC obrazovka = ::GetDC(nullptr);
  std::u16string radek =
      displayctl::current_settings_line(GetDeviceCaps(obrazovka, HORZRES), GetDeviceCaps(obrazovka, VERTRES),
                                        GetDeviceCaps(obrazovka, BITSPIXEL), GetDeviceCaps(obrazovka, VREFRESH));
  if (!::ReleaseDC(nullptr, obrazovka) && aplikace.m_chyba == S_OK)
    aplikace.m_chyba = HRESULT_FROM_WIN32(GetLastError());
  SetDlgItemText(IDC_AKTUALNI, radek.c_str());
  return TRUE;
}

LRESULT DlgHlavni::OnZavrit(WORD, WORD id, HWND, BOOL&) {
  EndDialog(id);
  return 0;
}

LRESULT DlgHlavni::OnPrepnout(WORD, WORD, HWND, BOOL&) {
  HWND seznam = GetDlgItem(IDC_REZIMY);
  LRESULT vybrany = ::SendMessageW(seznam, LB_GETCURSEL, 0, 0);
  // LB_GETCURSEL gives a negative value when nothing is selected, as in an empty list.
  if (vybrany < 0) return 0;
  DWORD cislo = static_cast<DWORD>(::SendMessageW(seznam, LB_GETITEMDATA, static_cast<WPARAM>(vybrany), 0));
  DEVMODEW rezim;
  PrazdnyRezim(&rezim);
  const bool nacten = EnumDisplaySettingsExW(nullptr, cislo, &rezim, Raw() ? EDS_RAWMODE : 0);
  const Rezim znovu = {rezim.dmPelsWidth, rezim.dmPelsHeight, rezim.dmBitsPerPel, rezim.dmDisplayFrequency};
  const size_t zaznam = static_cast<size_t>(vybrany);
  // If entry 3 showed 1280 x 1024, 16 bits, 60 Hz and its number now gives 800 x 600, 32 bits, 75
  // Hz, the list is refilled. The size test must precede the indexing.
  if (!nacten || zaznam >= m_rezimy.size() || m_rezimy[zaznam] != znovu) {
    NaplnSeznam(Raw());
    return 0;
  }
  rezim.dmFields = DM_BITSPERPEL | DM_PELSWIDTH | DM_PELSHEIGHT | DM_DISPLAYFREQUENCY;
  ChangeDisplaySettingsW(&rezim, CDS_UPDATEREGISTRY);
  return 0;
}

LRESULT DlgHlavni::OnFiltr(WORD, WORD, HWND, BOOL&) {
  NaplnSeznam(Raw());
  return 0;
}
