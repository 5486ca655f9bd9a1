/*
 * Lists the GDI+ decoders and encoders in an edit field as the dialog opens. Each kind is fetched
 * in two steps, first count and byte size, then the data, and the finished lines are appended one
 * by one. GDI+ must already be running, which the module sees to before opening the dialog.
 */
#include "dlg_hlavni.h"

#include <vector>

#include <platform/gdiplus.h>

#include "frame/startup.h"
#include "listing.h"

LRESULT DlgHlavni::OnInitDialog(UINT, WPARAM, LPARAM, BOOL&) {
  frame::label_dialog(m_hWnd, IDI_IKONA, IDS_TITULEK);
  VypisKodeky();
  return TRUE;
}

LRESULT DlgHlavni::OnZavrit(WORD, WORD id, HWND, BOOL&) {
  EndDialog(id);
  return 0;
}

void DlgHlavni::PridejRadek(const WCHAR* text) {
  // Collapsing a select-all to its end puts the caret after the last line.
  SendDlgItemMessageW(m_hWnd, IDC_VYPIS, EM_SETSEL, 0, -1);
  SendDlgItemMessageW(m_hWnd, IDC_VYPIS, EM_SETSEL, static_cast<WPARAM>(-1), 0);
  // With nothing selected this inserts at the caret and moves it past the text, so the line break
  // lands behind it.
  SendDlgItemMessageW(m_hWnd, IDC_VYPIS, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text));
  SendDlgItemMessageW(m_hWnd, IDC_VYPIS, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(u"\r\n"));
}

void DlgHlavni::VypisKodeky() {
  // The query statuses are not looked at: a failed one leaves zero codecs.
  UINT dekoderu = 0, velikost = 0;
  Gdiplus::GetImageDecodersSize(&dekoderu, &velikost);
  // The size is in bytes and exceeds count times structure size, because the strings the records
  // point to lie in the same buffer. Both buffers must therefore live until the listing is built.
  std::vector<BYTE> dekodery(velikost);
  if (velikost) Gdiplus::GetImageDecoders(dekoderu, velikost, reinterpret_cast<Gdiplus::ImageCodecInfo*>(dekodery.data()));
  else dekoderu = 0;
  UINT koderu = 0;
  // Cleared so that a failed encoder query can't reuse the decoders' size.
  velikost = 0;
  Gdiplus::GetImageEncodersSize(&koderu, &velikost);
  std::vector<BYTE> kodery(velikost);
  if (velikost) Gdiplus::GetImageEncoders(koderu, velikost, reinterpret_cast<Gdiplus::ImageCodecInfo*>(kodery.data()));
  else koderu = 0;

  const std::vector<std::u16string> radky =
      encoders::listing(reinterpret_cast<const Gdiplus::ImageCodecInfo*>(dekodery.data()), dekoderu,
                        reinterpret_cast<const Gdiplus::ImageCodecInfo*>(kodery.data()), koderu);
  for (const std::u16string& radek : radky) PridejRadek(radek.c_str());
}
