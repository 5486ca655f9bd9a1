/*
 * Runs the program from start to exit: PreMessageLoop starts up and creates the window, the
 * command handlers change m_obrazek, and PostMessageLoop releases what is left. Opening replaces
 * m_obrazek with a 32-bit ARGB copy, OnAlfa rewrites its alpha in place and OnUlozit encodes its
 * pixels as PNG. OnPaint and OnEraseBkgnd both test m_obrazek and must agree: with an image the
 * paint covers the client area, without one both leave the work to the default procedure.
 */
#include "aplikace.h"

#include <cstring>

#include <platform/dialogs.h>

#include "frame/command_line.h"
#include "frame/encoder_lookup.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/pixels.h"
#include "frame/startup.h"
#include "pruhlednost/alpha.h"

namespace {

// A 32-bit ARGB copy of `source`, so that alpha written through a lock stays
// in the image whatever format the file had; null when it cannot be made.
std::unique_ptr<Gdiplus::Bitmap> with_alpha(Gdiplus::Bitmap& source) {
  const INT w = static_cast<INT>(source.GetWidth()), h = static_cast<INT>(source.GetHeight());
  auto copy = std::make_unique<Gdiplus::Bitmap>(w, h, PixelFormat32bppARGB);
  if (copy->GetLastStatus() != Gdiplus::Ok) return nullptr;
  const Gdiplus::Rect all(0, 0, w, h);
  Gdiplus::BitmapData from{}, to{};
  if (source.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &from) != Gdiplus::Ok) return nullptr;
  // The first lock is already held here, so this failure has to release it before leaving.
  if (copy->LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &to) != Gdiplus::Ok) {
    source.UnlockBits(&from);
    return nullptr;
  }
  // Rows are copied one by one because the two locks may report different strides; only the w * 4
  // pixel bytes of each row are taken.
  for (INT y = 0; y < h; ++y)
    std::memcpy(static_cast<BYTE*>(to.Scan0) + static_cast<ptrdiff_t>(y) * to.Stride,
                static_cast<const BYTE*>(from.Scan0) + static_cast<ptrdiff_t>(y) * from.Stride,
                static_cast<size_t>(w) * 4);
  copy->UnlockBits(&to);
  source.UnlockBits(&from);
  return copy;
}

// Label and pattern each end in a null, and the literal's own terminator adds the second null that
// ends the list.
constexpr WCHAR kPngFilter[] = u"PNG formát (*.png)\0*.png\0";

}  // namespace

CWndClassInfo& Aplikace::GetWndClassInfo() {
  static CWndClassInfo wc = frame::main_window_class(u"Skeleton", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_BACKGROUND), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  m_obrazek.reset();
  m_pozadi = nullptr;
  m_cesta[0] = 0;
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  RECT rect = {0, 0, 800, 600};
  if (!Create(nullptr, rect, m_titulek, WS_OVERLAPPEDWINDOW)) return E_HANDLE;
  m_pozadi = frame::load_pattern_brush(IDB_TEXTURA);
  DragAcceptFiles(m_hWnd, TRUE);
  CenterWindow();
  ShowWindow(SW_SHOW);
  frame::open_command_line_image(m_hWnd, ID_OTEVRIT);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  // GDI+ objects must be gone before GDI+ is shut down, so the image goes first.
  m_obrazek.reset();
  if (m_pozadi) DeleteObject(m_pozadi);
  m_pozadi = nullptr;
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) {
    handled = FALSE;
    return 0;
  }
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    // The inner block destroys the Graphics before EndPaint gives up the DC it draws on.
    Gdiplus::Graphics graphics(dc);
    RECT client;
    GetClientRect(&client);
    if (m_pozadi) FillRect(dc, &client, m_pozadi);
    frame::draw_fitted(graphics, m_obrazek.get(), static_cast<UINT>(client.right), static_cast<UINT>(client.bottom),
                       frame::FitPlacement::TopLeft);
  }
  EndPaint(&ps);
  return 0;
}

LRESULT Aplikace::OnEraseBkgnd(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  // The old image goes before decoding, so a file that fails to decode leaves none, and the redraw
  // then shows the plain class background.
  m_obrazek.reset();
  Gdiplus::Bitmap decoded(m_cesta);
  if (decoded.GetLastStatus() == Gdiplus::Ok) m_obrazek = with_alpha(decoded);
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnAlfa(WORD, WORD id, HWND, BOOL&) {
  if (!m_obrazek) return 0;
  auto uprava = id == ID_PRECHOD     ? pruhlednost::apply_ramp
                : id == ID_OD_STREDU ? pruhlednost::apply_radial
                                     : pruhlednost::make_opaque;
  if (frame::edit_pixels(*m_obrazek, PixelFormat32bppARGB, uprava)) Prekreslit();
  return 0;
}

LRESULT Aplikace::OnUlozit(WORD, WORD, HWND, BOOL&) {
  if (!m_obrazek) return 0;
  // Starts empty, so the dialog proposes no name.
  WCHAR jmeno[MAX_PATH] = {};
  OPENFILENAMEW ofn{};
  ofn.lStructSize = 88;
  ofn.hwndOwner = m_hWnd;
  ofn.lpstrFile = jmeno;
  ofn.nMaxFile = MAX_PATH;
  ofn.lpstrFilter = kPngFilter;
  ofn.nFilterIndex = 1;
  if (!frame::ask_save_name(&ofn, m_titulek)) return 0;
  CLSID png{};
  frame::find_encoder_by_mime(u"image/png", &png);
  // Without an encoder or a lock the save fails like any other.
  Gdiplus::Status stav = Gdiplus::GenericError;
  frame::edit_pixels(*m_obrazek, PixelFormat32bppARGB, [&](Gdiplus::BitmapData& data) {
    // This Bitmap only wraps the locked memory, so Save must finish inside the callback, while the
    // lock holds.
    Gdiplus::Bitmap obal(static_cast<INT>(data.Width), static_cast<INT>(data.Height), data.Stride,
                         PixelFormat32bppARGB, static_cast<BYTE*>(data.Scan0));
    stav = obal.GetLastStatus();
    if (stav == Gdiplus::Ok) stav = obal.Save(jmeno, &png, nullptr);
  });
  if (stav != Gdiplus::Ok) MessageBoxW(m_hWnd, frame::kSaveFailed, m_titulek, MB_ICONERROR | MB_SETFOREGROUND);
  return 0;
}
