#include "aplikace.h"

#include <platform/gdi.h>

#include "frame/command_line.h"
#include "frame/image_draw.h"
#include "frame/image_files.h"
#include "frame/image_load.h"
#include "frame/pixels.h"
#include "frame/startup.h"
#include "histogram/levels.h"

namespace {

constexpr Gdiplus::ARGB kPozadiHistogramu = 0xFF408080;

// Fills the histogram image and stands one bar of `counts` on its bottom edge
// per level, each shaded by its own level through `barva`.
template <typename Barva>
void nakresli_histogram(Gdiplus::Bitmap* obrazek, const histogram::LevelCounts& counts, Barva barva) {
  Gdiplus::Graphics graphics(obrazek);
  Gdiplus::SolidBrush pozadi{Gdiplus::Color(kPozadiHistogramu)};
  graphics.FillRectangle(&pozadi, 0, 0, Aplikace::kHistogramWidth, Aplikace::kHistogramHeight);
  const int32_t nejvetsi = histogram::largest_count(counts);
  for (int i = 0; i < 256; ++i) {
    const int delka = histogram::bar_length(counts[i], nejvetsi);
    if (delka == 0) continue;
    Gdiplus::Pen pero(barva(static_cast<BYTE>(i)), 0.0f);
    graphics.DrawLine(&pero, i, Aplikace::kHistogramHeight, i, Aplikace::kHistogramHeight - delka);
  }
}

// Hands all of `obrazek` to `cti` for reading only. An ARGB lock is a view of
// the pixels themselves, whatever their alpha: nothing copied, nothing taken back.
template <typename Cti>
bool cti_pixely(Gdiplus::Bitmap& obrazek, Cti&& cti) {
  const Gdiplus::Rect vse(0, 0, static_cast<INT>(obrazek.GetWidth()), static_cast<INT>(obrazek.GetHeight()));
  Gdiplus::BitmapData data{};
  if (obrazek.LockBits(&vse, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &data) != Gdiplus::Ok) return false;
  cti(static_cast<const Gdiplus::BitmapData&>(data));
  obrazek.UnlockBits(&data);
  return true;
}

}  // namespace

CWndClassInfo& Aplikace::GetWndClassInfo() {
  // Filled on the first call: the icon needs the module instance.
  static CWndClassInfo wc = frame::main_window_class(u"HistogramUkazka", CS_HREDRAW | CS_DBLCLKS, IDI_IKONA,
                                                     GetSysColorBrush(COLOR_WINDOW), IDR_MENU, StartWindowProc);
  return wc;
}

HRESULT Aplikace::PreMessageLoop(int /*show*/) {
  Lock();
  if (!frame::start_program(IDS_TITULEK, m_titulek, &m_gdiplusToken)) return E_FAIL;
  if (!frame::show_main_window(*this, 540, 600, m_titulek, WS_OVERLAPPEDWINDOW)) return E_FAIL;
  frame::open_command_line_image(m_hWnd, ID_OTEVRIT);
  return S_OK;
}

HRESULT Aplikace::PostMessageLoop() {
  m_obrazek.reset();
  m_histogramJas.reset();
  m_histogramCervena.reset();
  m_histogramZelena.reset();
  m_histogramModra.reset();
  frame::stop_gdiplus(m_gdiplusToken);
  Unlock();
  return S_OK;
}

void Aplikace::SpocitejHistogramy(bool vazeny) {
  if (!m_obrazek) return;
  for (auto* h : {&m_histogramJas, &m_histogramCervena, &m_histogramZelena, &m_histogramModra})
    if (!*h) *h = std::make_unique<Gdiplus::Bitmap>(kHistogramWidth, kHistogramHeight, PixelFormat24bppRGB);

  histogram::Histograms pocty;
  if (!cti_pixely(*m_obrazek, [&](const Gdiplus::BitmapData& data) { pocty = histogram::count_levels(data, vazeny); })) {
    // The histograms are left showing their background only.
    histogram::LevelCounts prazdne{};
    auto nic = [](BYTE) { return Gdiplus::Color(0, 0, 0); };
    for (auto* h : {&m_histogramJas, &m_histogramCervena, &m_histogramZelena, &m_histogramModra})
      nakresli_histogram(h->get(), prazdne, nic);
    return;
  }
  nakresli_histogram(m_histogramJas.get(), pocty.brightness, [](BYTE i) { return Gdiplus::Color(i, i, i); });
  nakresli_histogram(m_histogramCervena.get(), pocty.red, [](BYTE i) { return Gdiplus::Color(i, 0, 0); });
  nakresli_histogram(m_histogramZelena.get(), pocty.green, [](BYTE i) { return Gdiplus::Color(0, i, 0); });
  nakresli_histogram(m_histogramModra.get(), pocty.blue, [](BYTE i) { return Gdiplus::Color(0, 0, i); });
  Prekreslit();
}

void Aplikace::PrevedNaSedou(bool vazeny) {
  // A 32-bit RGB lock of an opaque picture is its own pixels (no packing to
  // triples and back); the colours written make their pixels opaque, as a
  // 24-bit lock's would.
  if (m_obrazek && frame::edit_pixels(*m_obrazek, PixelFormat32bppRGB, [&](Gdiplus::BitmapData& data) {
        histogram::convert_to_grey(data, vazeny);
      }))
    Prekreslit();
}

LRESULT Aplikace::OnPaint(UINT, WPARAM, LPARAM, BOOL& handled) {
  if (!m_obrazek) {
    handled = FALSE;
    return 0;
  }
  RECT client;
  GetClientRect(&client);
  const int sirka = client.right;
  const int vyska = m_histogramJas ? client.bottom - 2 * kHistogramHeight : client.bottom;

  PAINTSTRUCT ps;
  HDC dc = BeginPaint(&ps);
  {
    Gdiplus::Graphics graphics(dc);
    // A client lower than the histograms leaves no picture area.
    if (sirka > 0 && vyska > 0)
      frame::draw_fitted(graphics, m_obrazek.get(), static_cast<UINT>(sirka), static_cast<UINT>(vyska),
                         frame::FitPlacement::Centred);
    const int a = vyska;
    const struct {
      Gdiplus::Bitmap* obrazek;
      int x, y;
    } bloky[] = {{m_histogramJas.get(), 0, a},
                 {m_histogramCervena.get(), kHistogramWidth, a},
                 {m_histogramZelena.get(), 0, a + kHistogramHeight},
                 {m_histogramModra.get(), kHistogramWidth, a + kHistogramHeight}};
    for (const auto& b : bloky)
      if (b.obrazek)
        graphics.DrawImage(b.obrazek, Gdiplus::Rect(b.x, b.y, kHistogramWidth, kHistogramHeight), 0, 0,
                           kHistogramWidth, kHistogramHeight, Gdiplus::UnitPixel);
  }
  EndPaint(&ps);
  return 0;
}

LRESULT Aplikace::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lparam, BOOL& handled) {
  auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
  info->ptMinTrackSize.x = 2 * kHistogramWidth + 2 * GetSystemMetrics(SM_CXFRAME);
  info->ptMinTrackSize.y = 350;
  handled = FALSE;
  return 0;
}

LRESULT Aplikace::OnOtevrit(WORD, WORD, HWND, BOOL&) {
  if (!frame::open_image_dialog(m_hWnd, m_cesta)) return 0;
  m_obrazek.reset();
  m_obrazek = frame::decode_image(m_cesta);
  if (!m_obrazek) {
    // The next dialog starts empty; the old picture stays until a repaint.
    m_cesta[0] = 0;
    return 0;
  }
  SpocitejHistogramy(false);
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnZavrit(WORD, WORD, HWND, BOOL&) {
  m_obrazek.reset();
  Prekreslit();
  return 0;
}

LRESULT Aplikace::OnHistogram(WORD, WORD id, HWND, BOOL&) {
  SpocitejHistogramy(id == ID_HISTOGRAM_VAZENY);
  return 0;
}

LRESULT Aplikace::OnSeda(WORD, WORD id, HWND, BOOL&) {
  PrevedNaSedou(id == ID_SEDA_VAZENA);
  return 0;
}
