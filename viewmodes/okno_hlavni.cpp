/*
 * Keeps one decoded image and a drawing mode, and paints from these two. Opening a file goes
 * through the dialog and the decoder into the image, while a view command sets the mode and
 * repaints at once. The mode is independent of the image, so one chosen while the window is empty
 * applies to the next image opened.
 */
#include "okno_hlavni.h"

#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/startup.h"
#include "viewmodes/quality_grid.h"

CWndClassInfo& OknoHlavni::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"Viewmodes", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     frame::colour_index_brush(COLOR_WINDOW), IDR_MENU,
                                                     StartWindowProc);
  return wc;
}

LRESULT OknoHlavni::OnClose(UINT, WPARAM, LPARAM, BOOL& handled) {
  m_obrazek.reset();
  handled = FALSE;
  return 0;
}

LRESULT OknoHlavni::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  // Has to come before BeginPaint: the default procedure validates the update region itself.
  if (!m_obrazek) {
    handled = FALSE;
    return 0;
  }
  RECT client;
  GetClientRect(&client);
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    // The inner scope destroys the Graphics before EndPaint releases the DC it draws on.
    Gdiplus::Graphics graphics(dc);
    Gdiplus::Bitmap* obrazek = m_obrazek.get();
    const UINT w = obrazek->GetWidth();
    const UINT h = obrazek->GetHeight();
    const INT sw = static_cast<INT>(w);
    const INT sh = static_cast<INT>(h);
    switch (m_rezim) {
      case PodleOkna:
        frame::draw_fitted(graphics, obrazek, static_cast<UINT>(client.right), static_cast<UINT>(client.bottom),
                           frame::FitPlacement::Centred);
        break;
      case CachedBitmap: {
        // Built for this paint's graphics and gone with it.
        Gdiplus::CachedBitmap kopie(obrazek, &graphics);
        graphics.DrawCachedBitmap(&kopie, 0, 0);
        break;
      }
      case Roztahnout:
        // Ignores proportions: a 400 x 300 image in a 784 x 542 client area becomes 784 x 542.
        graphics.DrawImage(obrazek, 0, 0, client.right, client.bottom);
        break;
      case RuznaKvalita:
        for (const viewmodes::QualityCopy& c : viewmodes::quality_grid(w, h)) {
          graphics.SetInterpolationMode(c.mode);
          graphics.DrawImage(obrazek, Gdiplus::Rect(c.x, c.y, c.width, c.height), 0, 0, sw, sh, Gdiplus::UnitPixel);
        }
        break;
    }
  }
  EndPaint(&ps);
  return 0;
}

LRESULT OknoHlavni::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  // A file that cannot be decoded is not proposed again.
  if (!frame::load_image(m_hWnd, m_cesta, m_obrazek, m_cesta)) m_cesta[0] = 0;
  return 0;
}

LRESULT OknoHlavni::OnRezim(WORD, WORD id, HWND, BOOL&) {
  switch (id) {
    case ID_PODLE_OKNA: m_rezim = PodleOkna; break;
    case ID_ROZTAHNOUT: m_rezim = Roztahnout; break;
    case ID_CACHED_BITMAP: m_rezim = CachedBitmap; break;
    // Stands for ID_RUZNA_KVALITA: the message map's range lets in just the four view ids.
    default: m_rezim = RuznaKvalita; break;
  }
  // Erasing matters when the new drawing covers less than the old one, as the four small copies do
  // after a stretched image.
  Prekreslit();
  return 0;
}
