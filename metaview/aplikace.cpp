/*
 * Runs the viewer's main window: it loads a photograph, paints it above a list view and fills that
 * list with its metadata rows. Menu commands change m_cesta and m_obrazek, the state the other
 * methods work from; NactiObrazek turns the path into an image, then NaplnSeznam lists its rows
 * and a redraw leads to OnPaint. PreMessageLoop must create the window before its child list, and
 * PostMessageLoop undoes the startup.
 */
#include "aplikace.h"

#include <platform/commctrl.h>
#include <platform/gdi.h>

#include "frame/command_line.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"
#include "metaview/layout.h"
#include "metaview/tags/list_rows.h"

namespace {

struct Sloupec {
  const WCHAR* text;
  int sirka;
};
constexpr Sloupec kSloupce[] = {{u"Položka", 170}, {u"Obsah", 300}};

}  // namespace

// The class description is a static local, built on the first call and shared by later ones.
CWndClassInfo& Aplikace::GetWndClassInfo() {
  // The application-workspace colour shows around and behind the picture.
  static CWndClassInfo wc = frame::main_window_class(u"Metaview", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     GetSysColorBrush(COLOR_APPWORKSPACE), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  // Fills the title that Create uses next and the token that PostMessageLoop later hands to
  // stop_gdiplus.
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 500, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS | WS_CLIPCHILDREN)) return E_FAIL;
  if (!VytvorSeznam()) return E_FAIL;
  CenterWindow();
  ::ShowWindow(m_seznam, SW_SHOW);
  ShowWindow(SW_SHOW);
  // Comes last, when the window and its list both exist, since loading a picture sends messages to
  // the list.
  frame::open_command_line_image(m_hWnd, ID_OTEVRIT);
  return S_OK;
}

bool Aplikace::VytvorSeznam() {
  m_seznam = CreateWindowExW(WS_EX_TRANSPARENT, WC_LISTVIEWW, nullptr,
                             WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SHOWSELALWAYS, 0, 0, 500, 600, m_hWnd,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_SEZNAM)),
                             _AtlBaseModule.GetModuleInstance(), nullptr);
  if (!m_seznam) return false;
  for (int i = 0; i < 2; ++i) {
    LVCOLUMNW sloupec = {};
    sloupec.mask = LVCF_WIDTH | LVCF_TEXT;
    sloupec.cx = kSloupce[i].sirka;
    sloupec.pszText = const_cast<LPWSTR>(kSloupce[i].text);
    // The message returns the new column's index, or -1 on failure.
    if (SendMessageW(m_seznam, LVM_INSERTCOLUMNW, i, reinterpret_cast<LPARAM>(&sloupec)) == -1) return false;
  }
  // The main window had its first WM_SIZE while it was being created, before
  // the list existed; later ones keep the list in place.
  RECT klient;
  GetClientRect(&klient);
  PosunSeznam(klient.right, klient.bottom);
  return true;
}

HRESULT Aplikace::PostMessageLoop() {
  // The bitmap is a GDI+ object and must be destroyed before GDI+ is shut down.
  m_obrazek.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

bool Aplikace::NactiObrazek() {
  SendMessageW(m_seznam, LVM_DELETEALLITEMS, 0, 0);
  // Released before decoding, so the old and new pictures are not held in memory together and a
  // failure leaves none behind.
  m_obrazek.reset();
  m_obrazek = frame::decode_image(m_cesta);
  if (!m_obrazek) {
    m_cesta[0] = 0;
    // The old picture must not stay on the screen as if this file had opened.
    Prekreslit();
    return false;
  }
  NaplnSeznam();
  Prekreslit();
  return true;
}

void Aplikace::NaplnSeznam() {
  SendMessageW(m_seznam, LVM_DELETEALLITEMS, 0, 0);
  if (!m_obrazek) return;
  int index = 0;
  for (metaview::TagRow& radek : metaview::list_rows(m_obrazek->native())) {
    LVITEMW polozka = {};
    polozka.mask = LVIF_TEXT | LVIF_PARAM;
    // Advances even when an insertion fails; the list view places an index beyond its end at the
    // end, so later rows still append in order.
    polozka.iItem = index++;  // at the end
    polozka.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(radek.label));
    polozka.lParam = 0;
    // Returns the row's actual index, which the second column's text needs; a negative result
    // means there is no row to complete. The list view copies the text, so the pointers into
    // `radek` need to last only for the call.
    const LRESULT radek_seznamu = SendMessageW(m_seznam, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&polozka));
    if (radek_seznamu < 0) continue;
    LVITEMW obsah = {};
    obsah.iSubItem = 1;
    obsah.pszText = const_cast<LPWSTR>(static_cast<LPCWSTR>(radek.value));
    SendMessageW(m_seznam, LVM_SETITEMTEXTW, static_cast<WPARAM>(radek_seznamu), reinterpret_cast<LPARAM>(&obsah));
  }
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) {
    // BeginPaint has not run yet, so the default procedure can do the whole painting cycle itself.
    handled = FALSE;
    return 0;
  }
  RECT klient;
  GetClientRect(&klient);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    // The inner block destroys the Graphics before EndPaint releases the device context it draws
    // on.
    Gdiplus::Graphics graphics(dc);
    // Without a rectangle nothing is drawn, but BeginPaint and EndPaint still validate the window,
    // so WM_PAINT does not keep coming back.
    if (auto cil = metaview::picture_rect(klient.right - klient.left, klient.bottom - klient.top,
                                          m_obrazek->GetWidth(), m_obrazek->GetHeight()))
      frame::draw_image(graphics, m_obrazek.get(), *cil);
  }
  EndPaint(&ps);
  return 0;
}

LRESULT Aplikace::OnSize(UINT, WPARAM, LPARAM lparam, BOOL& handled) {
  if (::IsWindow(m_seznam)) PosunSeznam(LOWORD(lparam), HIWORD(lparam));
  handled = FALSE;
  return 0;
}

// For a client area of 500 x 600 the list gets top 320 and height 280 across the full width.
void Aplikace::PosunSeznam(int sirka, int vyska) {
  const RECT r = metaview::list_rect(sirka, vyska);
  ::SetWindowPos(m_seznam, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top, SWP_NOZORDER);
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  // When the dialog returns false, the picture and rows shown stay as they are.
  if (frame::open_image_dialog(m_hWnd, m_cesta)) NactiObrazek();
  return 0;
}

// Unlike a failed load, closing keeps m_cesta, so the next open dialog still receives the last
// path in its buffer.
LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  SendMessageW(m_seznam, LVM_DELETEALLITEMS, 0, 0);
  m_obrazek.reset();
  Prekreslit();
  return 0;
}
