// The viewer with a 24-megapixel JPEG: start to first complete paint against
// djpeg decoding the same file, and repaints of the decoded image while the
// window is resized at 1920 x 1080, in one run.
//
//   bench_viewer [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
//
// CORPUS_DIR is made by make_corpus.sh and must hold big.jpg (6000 x 4000).
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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
using bench::run;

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
  auto scratch = std::filesystem::temp_directory_path() / "bench_viewer";
  std::filesystem::create_directories(scratch);
  const std::string script = (scratch / "exit.txt").string();
  // Steps run only once the program is idle with nothing left to paint, so
  // "exit" comes right after the first complete paint.
  std::ofstream(script) << "exit\n";

  // The whole process: start, decode, first paint, close.
  const std::string viewer = std::string("PLATFORM_BACKEND=headless PLATFORM_SCRIPT='") + script + "' '" VIEWER_EXE "'";
  double process_empty = median_ms([&] { return run(viewer); });
  double process_image = median_ms([&] { return run(viewer + " '" + big.string() + "'"); });
  double djpeg = median_ms([&] { return run("djpeg -outfile /dev/null '" + big.string() + "'"); });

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
  std::printf("%-44s %8.1f ms\n", "viewer process, no image (start, paint, end)", process_empty);
  std::printf("%-44s %8.1f ms\n", "viewer process, big.jpg to first paint", process_image);
  std::printf("%-44s %8.1f ms\n", "djpeg big.jpg", djpeg);
  std::printf("%-44s %8.3f\n", "ratio viewer / djpeg", process_image / djpeg);
  std::printf("%-44s %8.1f ms\n", "load procedure in-process (decode + paint)", load);
  std::sort(repaints.begin(), repaints.end());
  std::printf("repaint on resize at %d x %d: median %.1f ms, worst %.1f ms (budget 50 ms)\n", r.right, r.bottom,
              repaints[repaints.size() / 2], repaints.back());
  return 0;
}
