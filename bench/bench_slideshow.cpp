// One slideshow tick with a 24-megapixel JPEG (decode, then the paint of the
// whole 1920 x 1080 screen it asks for) against djpeg decoding the same file
// in full, wall and CPU time, interleaved, in one run. The tick's parts are
// timed alone too: the release of the previous picture, the decode the
// slideshow does (only as large as the screen needs) and the first paint
// after it.
//
//   bench_slideshow [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by scripts/bench.sh and must hold big.jpg (6000 x 4000).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <platform/gdi.h>
#include <platform/gdiplus.h>
#include <platform/screen_image.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "show/slide_paint.h"
#include "show/slide_tick.h"

#include "bench_support.h"

using bench::kRuns;

namespace {

std::unique_ptr<Gdiplus::Bitmap> current;
HBRUSH background = nullptr;

// The presentation window's paint, as the program has it.
LRESULT CALLBACK presentation(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_PAINT && current) return slideshow::paint_slide(hwnd, current.get(), background);
  return DefWindowProcW(hwnd, msg, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path big = bench::corpus_big_jpg(argc, argv);
  if (big.empty()) return 2;
  setenv("PLATFORM_BACKEND", "headless", 1);
  setenv("PLATFORM_SCREEN", "1920x1080", 1);

  ULONG_PTR token = 0;
  Gdiplus::GdiplusStartupInput input;
  if (Gdiplus::GdiplusStartup(&token, &input, nullptr) != Gdiplus::Ok) return 1;
  WNDCLASSEXW wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  wc.lpfnWndProc = presentation;
  wc.lpszClassName = u"Slideshow";
  if (!RegisterClassExW(&wc)) return 1;
  HWND hwnd = CreateWindowExW(0, u"Slideshow", nullptr, WS_POPUP, 0, 0, GetSystemMetrics(SM_CXSCREEN),
                              GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr, nullptr, nullptr);
  if (!hwnd) return 1;
  ShowWindow(hwnd, SW_SHOW);
  background = CreateSolidBrush(GetSysColor(COLOR_BACKGROUND));
  const std::u16string path = platform::to_utf16(big.string());

  // In turn, kRuns rounds: the tick (release, decode, paint before
  // returning); the tick's release of the previous picture alone, its decode
  // alone and the first paint after that decode alone (the paint of a new
  // image, which is what a tick pays); djpeg as a process.
  std::vector<double> tick, tick_cpu, release, decode, paint, djpeg, djpeg_cpu;
  const std::string djpeg_command = "djpeg -outfile /dev/null '" + big.string() + "'";
  for (int i = 0; i < kRuns; ++i) {
    double cpu = bench::own_cpu_ms();
    auto start = bench::Clock::now();
    slideshow::show_slide(hwnd, current, path.c_str());
    tick.push_back(bench::ms_since(start));
    tick_cpu.push_back(bench::own_cpu_ms() - cpu);
    if (!current || current->GetWidth() != 6000) return 1;

    start = bench::Clock::now();
    current.reset();
    release.push_back(bench::ms_since(start));
    start = bench::Clock::now();
    current = std::make_unique<platform::ScreenBitmap>(path.c_str());
    decode.push_back(bench::ms_since(start));
    if (!current || current->GetWidth() != 6000) return 1;
    start = bench::Clock::now();
    if (!RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW)) return 1;
    paint.push_back(bench::ms_since(start));

    bench::Process p = bench::measure(djpeg_command);
    if (!p.ok) return 1;
    djpeg.push_back(p.wall_ms);
    djpeg_cpu.push_back(p.cpu_ms);
  }
  // A repaint of an image already painted once, for comparison.
  double repaint = bench::median_ms(
      [&] { return RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) != FALSE; });
  RECT client;
  GetClientRect(hwnd, &client);

  DestroyWindow(hwnd);
  current.reset();
  DeleteObject(background);
  Gdiplus::GdiplusShutdown(token);

  using bench::median;
  std::printf("big.jpg 6000 x 4000 on a %ld x %ld screen, medians of %d interleaved runs\n", long(client.right),
              long(client.bottom), kRuns);
  std::printf("  %-40s %8.1f ms, CPU %8.1f ms\n", "tick (decode + full-screen paint)", median(tick), median(tick_cpu));
  std::printf("  %-40s %8.1f ms\n", "  release of the previous picture alone", median(release));
  std::printf("  %-40s %8.1f ms\n", "  decode for the screen alone", median(decode));
  std::printf("  %-40s %8.1f ms\n", "  first paint after a decode alone", median(paint));
  std::printf("  %-40s %8.1f ms\n", "  repaint of the same image", repaint);
  std::printf("  %-40s %8.1f ms, CPU %8.1f ms\n", "djpeg big.jpg (process)", median(djpeg), median(djpeg_cpu));
  bool all = bench::aim("slideshow tick / djpeg, wall", median(tick) / median(djpeg), 1.1);
  all &= bench::aim("slideshow tick / djpeg, CPU", median(tick_cpu) / median(djpeg_cpu), 1.2);
  std::printf(all ? "all aims hold\n" : "some aims missed\n");
  return 0;
}
