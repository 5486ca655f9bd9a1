// One slideshow tick with a 24-megapixel JPEG (decode, then the paint of the
// whole 1920 x 1080 screen it asks for) against djpeg decoding the same file,
// in one run.
//
//   bench_slideshow [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by make_corpus.sh and must hold big.jpg (6000 x 4000).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include <platform/gdi.h>
#include <platform/gdiplus.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "show/slide_paint.h"
#include "show/slide_tick.h"

#include "bench_support.h"

using bench::kRuns;
using bench::median_ms;
using bench::run;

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

  // The tick: release, decode, paint before returning.
  double tick = median_ms([&] {
    slideshow::show_slide(hwnd, current, path.c_str());
    return current && current->GetWidth() == 6000;
  });
  double decode = median_ms([&] {
    current.reset();
    current.reset(Gdiplus::Bitmap::FromFile(path.c_str()));
    return current->GetWidth() == 6000;
  });
  double paint = median_ms([&] {
    return RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW) != FALSE;
  });
  double djpeg = median_ms([&] { return run("djpeg -outfile /dev/null '" + big.string() + "'"); });
  RECT client;
  GetClientRect(hwnd, &client);

  DestroyWindow(hwnd);
  current.reset();
  DeleteObject(background);
  Gdiplus::GdiplusShutdown(token);

  std::printf("big.jpg 6000 x 4000 on a %ld x %ld screen, medians of %d runs\n", long(client.right),
              long(client.bottom), kRuns);
  std::printf("%-40s %8.1f ms\n", "tick (decode + full-screen paint)", tick);
  std::printf("%-40s %8.1f ms\n", "  decode alone", decode);
  std::printf("%-40s %8.1f ms\n", "  paint alone", paint);
  std::printf("%-40s %8.1f ms\n", "djpeg big.jpg (process)", djpeg);
  std::printf("%-40s %8.3f (aim: 1.3 or less)\n", "ratio tick / djpeg", tick / djpeg);
  return 0;
}
