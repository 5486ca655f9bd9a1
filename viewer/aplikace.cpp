#include "aplikace.h"

#include <platform/cmdline.h>

#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Skeleton", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 800, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW)) return E_FAIL;
  DragAcceptFiles(m_hWnd, TRUE);
  m_pozadi = frame::load_pattern_brush(IDB_TEXTURA);
  CenterWindow();
  ShowWindow(SW_SHOW);

  // An image named on the command line opens as a dropped one would.
  std::vector<std::u16string> words = platform::split_command_line(GetCommandLineW());
  if (words.size() > 1 && words[1].size() < MAX_PATH) NactiObrazek(words[1].c_str());
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  if (m_pozadi) {
    DeleteObject(m_pozadi);
    m_pozadi = nullptr;
  }
  m_obrazek.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

bool Aplikace::NactiObrazek(const WCHAR* path) {
  return frame::load_image_to_show(m_hWnd, path, m_obrazek, m_cesta);
}

LRESULT Aplikace::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL&) { return 0; }

LRESULT Aplikace::OnDropFiles(UINT, WPARAM wparam, LPARAM, BOOL&) {
  HDROP drop = reinterpret_cast<HDROP>(wparam);
  // A path longer than the buffer is not loaded at all: cut short, it
  // could name a different file.
  if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) > 0 && DragQueryFileW(drop, 0, nullptr, 0) < MAX_PATH) {
    WCHAR path[MAX_PATH];
    DragQueryFileW(drop, 0, path, MAX_PATH);
    NactiObrazek(path);
  }
  DragFinish(drop);
  return 0;
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL&) {
  return frame::paint_on_background(m_hWnd, m_obrazek.get(), m_pozadi);
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  // The dialog writes straight into the image path, so a file that then
  // fails to load is still proposed next time.
  if (frame::open_image_dialog(m_hWnd, m_cesta)) NactiObrazek(m_cesta);
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  Prekreslit();
  return 0;
}
