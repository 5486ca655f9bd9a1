// The viewer's window in-process with a 24-megapixel JPEG: the load procedure
// (decode and the paint it asks for), then repaints of the decoded image while
// the window is resized at 1920 x 1080, against a frame's budget. The whole
// process against djpeg is in bench_programs.
//
//   bench_viewer [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by scripts/bench.sh and must hold big.jpg (6000 x 4000).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/gdi.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "viewer/aplikace.h"

#include "bench_support.h"

using bench::Clock;
using bench::kRuns;
using bench::median_ms;
using bench::ms_since;

namespace {

constexpr int kRepaints = 40;

void settle() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path big = bench::corpus_big_jpg(argc, argv);
  if (big.empty()) return 2;
  // In-process: the load procedure alone (decode and the paint it asks for),
  // then repaints of the decoded image on a 1920 x 1080 client.
  setenv("PLATFORM_BACKEND", "headless", 1);
  setenv("PLATFORM_SCREEN", "2560x1600", 1);
  Aplikace app;
  if (app.PreMessageLoop(SW_SHOW) != S_OK) return 1;
  settle();
  const std::u16string path = platform::to_utf16(big.string());
  double load = median_ms([&] { return app.NactiObrazek(path.c_str()); });

  std::vector<double> repaints;
  for (int i = 0; i < kRepaints; ++i) {
    // Alternate widths so that every step is a real resize (CS_HREDRAW).
    SIZE client = {i % 2 ? 1920 : 1900, 1080};
    auto start = Clock::now();
    platform::input::resized(app.m_hWnd, client);
    UpdateWindow(app.m_hWnd);
    repaints.push_back(ms_since(start));
  }
  RECT r;
  GetClientRect(app.m_hWnd, &r);
  PostMessageW(app.m_hWnd, WM_CLOSE, 0, 0);
  app.RunMessageLoop();
  app.PostMessageLoop();

  std::printf("big.jpg 6000 x 4000, medians of %d runs\n", kRuns);
  std::printf("%-44s %8.1f ms\n", "load procedure in-process (decode + paint)", load);
  std::sort(repaints.begin(), repaints.end());
  std::printf("repaint on resize at %d x %d: median %.1f ms, worst %.1f ms\n", r.right, r.bottom,
              repaints[repaints.size() / 2], repaints.back());
  bench::aim("worst repaint on resize (one frame's budget)", repaints.back(), 50, " ms");
  return 0;
}
