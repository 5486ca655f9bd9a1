/*
 * Keeps an icon in the notification area whose menu starts the screen saver, turns the monitor
 * off, toggles the system switches for both and opens a dialog. PreMessageLoop creates a window,
 * hides it and adds the icon; mouse messages from the icon reach OnIkona, which shows the menu,
 * and the chosen item comes back to the same window as a command. Selhalo stores a failure in
 * m_chyba, which PostMessageLoop returns once the loop has ended. Failures in OnIkona post
 * WM_CLOSE, so the icon is removed while its window still exists.
 */
#include "aplikace.h"

#include <platform/commctrl.h>
#include <platform/shell.h>

#include "dlg_hlavni.h"
#include "frame/startup.h"

namespace {
constexpr UINT kIdIkony = 1;
// A moment for the pointer to come to rest after the click, so that the
// saver or the dark monitor is not woken at once.
constexpr DWORD kProdleva = 400;

// A failed query reads as off, because zapnut starts as FALSE; dostupny lets the caller tell that
// apart from a switch that is really off.
bool PrepinacZapnut(UINT dotaz, bool* dostupny = nullptr) {
  BOOL zapnut = FALSE;
  BOOL precteno = SystemParametersInfoW(dotaz, 0, &zapnut, 0);
  if (dostupny) *dostupny = precteno != FALSE;
  return zapnut != FALSE;
}

// Both arguments must name the same switch, one to read and one to write. If it reads as on, 0 is
// written, otherwise 1.
void PrepniPrepinac(UINT dotaz, UINT nastaveni) {
  // Not written to the profile, not broadcast: this session only.
  SystemParametersInfoW(nastaveni, PrepinacZapnut(dotaz) ? 0 : 1, nullptr, 0);
}
}  // namespace

// Only adds marks and never clears them, so it needs a freshly loaded menu. With uspornyPovolen
// and uspornyDostupny both false, the command and its switch are both greyed.
void OznacMenu(HMENU menu, bool sporicPovolen, bool uspornyPovolen, bool uspornyDostupny) {
  if (sporicPovolen)
    CheckMenuItem(menu, ID_POVOLIT_SPORIC, MF_BYCOMMAND | MF_CHECKED);
  else
    EnableMenuItem(menu, ID_SPUSTIT_SPORIC, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  if (uspornyPovolen)
    CheckMenuItem(menu, ID_POVOLIT_USPORNY, MF_BYCOMMAND | MF_CHECKED);
  else
    EnableMenuItem(menu, ID_USPORNY_REZIM, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
  if (!uspornyDostupny) EnableMenuItem(menu, ID_POVOLIT_USPORNY, MF_BYCOMMAND | MF_DISABLED | MF_GRAYED);
}

CWndClassInfo& Aplikace::GetWndClassInfo() {
  static CWndClassInfo wc = {
      {sizeof(WNDCLASSEXW), CS_HREDRAW | CS_DBLCLKS, StartWindowProc, 0, 0, nullptr, nullptr, nullptr, nullptr,
       nullptr, u"Displayctl", nullptr},
      nullptr, nullptr, IDC_ARROW, TRUE, 0, u""};
  static bool filled = false;
  // The icons need the module instance, so they are loaded on the first call; later calls return
  // the same static object.
  if (!filled) {
    HINSTANCE instance = _AtlBaseModule.GetModuleInstance();
    wc.m_wc.hIcon = LoadIconW(instance, MAKEINTRESOURCEW(IDI_IKONA));
    wc.m_wc.hIconSm = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_IKONA), IMAGE_ICON,
                                                    GetSystemMetrics(SM_CXSMICON),
                                                    GetSystemMetrics(SM_CYSMICON), 0));
    filled = true;
  }
  return wc;
}

// The window and the ID together identify the icon, so adding and deleting must both start from
// this data.
void Aplikace::DataIkony(NOTIFYICONDATAW* data) {
  *data = {};
  data->cbSize = sizeof(NOTIFYICONDATAW);
  data->hWnd = m_hWnd;
  data->uID = kIdIkony;
}

// Keeps the first failure only. If the last error is 0, the conversion gives S_OK again, and the
// second test turns that into E_FAIL.
void Aplikace::Selhalo() {
  if (m_chyba == S_OK) m_chyba = HRESULT_FROM_WIN32(GetLastError());
  if (m_chyba == S_OK) m_chyba = E_FAIL;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::init_common_controls()) return E_FAIL;
  m_titulek.LoadString(IDS_TITULEK);  // a missing title stays empty
  RECT rect = {0, 0, 0, 0};
  if (!Create(nullptr, rect, m_titulek, WS_POPUP, WS_EX_TOOLWINDOW)) return E_FAIL;
  // Sent, not posted, so OnSysCommand has hidden the window before the icon is added.
  SendMessageW(m_hWnd, WM_SYSCOMMAND, SC_MINIMIZE, 0);

  NOTIFYICONDATAW data;
  DataIkony(&data);
  data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
  data.uCallbackMessage = WM_IKONA;
  data.hIcon = reinterpret_cast<HICON>(SendMessageW(m_hWnd, WM_GETICON, ICON_SMALL, 0));
  // A window without an icon of its own falls back to the small one of its class.
  if (!data.hIcon) data.hIcon = reinterpret_cast<HICON>(GetClassLongPtrW(m_hWnd, GCL_HICONSM));
  GetWindowTextW(m_hWnd, data.szTip, 128);
  if (!Shell_NotifyIconW(NIM_ADD, &data)) {
    DestroyWindow();
    return E_FAIL;
  }
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  Unlock();
  return m_chyba;
}

LRESULT Aplikace::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  NOTIFYICONDATAW data;
  DataIkony(&data);
  if (!Shell_NotifyIconW(NIM_DELETE, &data)) Selhalo();
  // Left unhandled so that default processing goes on to destroy the window.
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnSysCommand(UINT msg, WPARAM wparam, LPARAM lparam, BOOL& handled) {
  if (wparam != SC_MINIMIZE) {
    handled = FALSE;
    return 0;
  }
  DefWindowProc(msg, wparam, lparam);
  ShowWindow(SW_HIDE);
  return 0;
}

LRESULT Aplikace::OnIkona(UINT, WPARAM wparam, LPARAM lparam, BOOL&) {
  // For this callback, wparam holds the icon's ID and lparam the mouse message; the menu opens
  // when a button is released.
  if (wparam != kIdIkony || (lparam != WM_LBUTTONUP && lparam != WM_RBUTTONUP && lparam != WM_MBUTTONUP))
    return 0;
  POINT kurzor;
  if (!GetCursorPos(&kurzor)) {
    Selhalo();
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
  }
  // A fresh copy each time, marked for the switches as they are now.
  HMENU menu = LoadMenuW(_AtlBaseModule.GetResourceInstance(), MAKEINTRESOURCEW(IDR_MENU));
  if (!menu) {
    Selhalo();
    PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
    return 0;
  }
  bool uspornyDostupny = true;
  const bool usporny = PrepinacZapnut(SPI_GETPOWEROFFACTIVE, &uspornyDostupny);
  OznacMenu(menu, PrepinacZapnut(SPI_GETSCREENSAVEACTIVE), usporny, uspornyDostupny);
  // The menu closes when the user clicks elsewhere only if our window is in front.
  SetForegroundWindow(m_hWnd);
  // Without TPM_RETURNCMD the result tells success or failure, not which item was chosen.
  bool zobrazeno = TrackPopupMenu(GetSubMenu(menu, 0), TPM_RIGHTBUTTON, kurzor.x, kurzor.y, 0, m_hWnd, nullptr);
  if (!zobrazeno) Selhalo();
  if (!DestroyMenu(menu)) {
    Selhalo();
    zobrazeno = false;
  }
  if (!zobrazeno) PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
  return 0;
}

LRESULT Aplikace::OnSpustitSporic(WORD, WORD, HWND, BOOL&) {
  Sleep(kProdleva);
  PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_SCREENSAVE, 0);
  return 0;
}

LRESULT Aplikace::OnPovolitSporic(WORD, WORD, HWND, BOOL&) {
  PrepniPrepinac(SPI_GETSCREENSAVEACTIVE, SPI_SETSCREENSAVEACTIVE);
  return 0;
}

LRESULT Aplikace::OnUspornyRezim(WORD, WORD, HWND, BOOL&) {
  Sleep(kProdleva);
  // 2: the monitor off, not just low power.
  PostMessageW(HWND_BROADCAST, WM_SYSCOMMAND, SC_MONITORPOWER, 2);
  return 0;
}

LRESULT Aplikace::OnPovolitUsporny(WORD, WORD, HWND, BOOL&) {
  PrepniPrepinac(SPI_GETPOWEROFFACTIVE, SPI_SETPOWEROFFACTIVE);
  return 0;
}

LRESULT Aplikace::OnRezimy(WORD, WORD, HWND, BOOL&) {
  // DoModal runs its own message loop, so the icon's menu still works while the dialog is open; a
  // second request brings that dialog forward. m_dialog points to a local object and must be
  // cleared before returning.
  if (m_dialog) {
    ::SetForegroundWindow(m_dialog->m_hWnd);
    return 0;
  }
  DlgHlavni dialog;
  m_dialog = &dialog;
  dialog.DoModal(nullptr);
  m_dialog = nullptr;
  return 0;
}
