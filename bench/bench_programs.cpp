// Whole programs on the headless backend against whole programs doing the
// same work, run interleaved (A B A B ...), in one run:
//   the viewer on a 1920 x 1080 screen, start to first paint of big.jpg to
//   exit, against djpeg's full decode; its peak resident set against the
//   decoded pixels;
//   the histogram program opening big.jpg and turning it grey against
//   ImageMagick's convert -colorspace gray, time and peak resident set;
//   the skeleton's start and end with an empty script.
//
//   bench_programs [CORPUS_DIR]     (default: $CORPUS_DIR or /tmp/corpus)
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.h"

using bench::aim;
using bench::interleaved;
using bench::kBigDecodedMiB;
using bench::kRuns;

namespace {

std::string quoted(const std::string& s) { return "'" + s + "'"; }

bench::Command headless(const std::string& script, const std::string& exe_and_args, const char* screen = nullptr) {
  std::vector<std::string> env = {"PLATFORM_BACKEND=headless", "PLATFORM_SCRIPT=" + script};
  if (screen) env.push_back(std::string("PLATFORM_SCREEN=") + screen);
  return {exe_and_args, env};
}

// ImageMagick's own binary, not a wrapper earlier in PATH.
std::string convert_tool() {
  return std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path big = bench::corpus_big_jpg(argc, argv);
  if (big.empty()) return 2;
  auto scratch = std::filesystem::temp_directory_path() / "bench_programs";
  std::filesystem::create_directories(scratch);
  // Steps run only once the program is idle with nothing left to paint, so
  // "exit" comes right after the first complete paint.
  const std::string exit_script = (scratch / "exit.txt").string();
  std::ofstream(exit_script) << "exit\n";
  const std::string grey_script = (scratch / "grey.txt").string();
  std::ofstream(grey_script) << "command 32773\nexit\n";  // ID_SEDA
  const std::string empty_script = (scratch / "empty.txt").string();
  std::ofstream(empty_script) << "";
  const std::string file = quoted(big.string());
  bool all = true;

  std::printf("big.jpg 6000 x 4000 (decoded %.1f MiB), medians of %d interleaved runs\n", kBigDecodedMiB, kRuns);

  // The viewer only draws its picture: it decodes no more than a screen
  // of this size shows.
  auto viewer = interleaved(
      {headless(exit_script, quoted(VIEWER_EXE) + " " + file, "1920x1080"), "djpeg -outfile /dev/null " + file});
  if (viewer.empty()) return 1;
  std::printf("  viewer (1920 x 1080 screen) to first paint and exit %8.1f ms, CPU %8.1f ms, peak %6.1f MiB;"
              " djpeg %8.1f ms, CPU %8.1f ms\n",
              viewer[0].wall_ms, viewer[0].cpu_ms, viewer[0].peak_mib, viewer[1].wall_ms, viewer[1].cpu_ms);
  all &= aim("viewer start, first paint, exit / djpeg", viewer[0].wall_ms / viewer[1].wall_ms, 0.9);
  all &= aim("viewer peak RSS / decoded pixels", viewer[0].peak_mib / kBigDecodedMiB, 0.4);

  // convert writes nothing (null:), the histogram program keeps its picture.
  auto grey = interleaved({headless(grey_script, quoted(HISTOGRAM_EXE) + " " + file),
                           convert_tool() + " " + file + " -colorspace gray null:"});
  if (grey.empty()) return 1;
  std::printf("  histogram open + grey %8.1f ms, peak %6.1f MiB; convert %8.1f ms, peak %6.1f MiB\n", grey[0].wall_ms,
              grey[0].peak_mib, grey[1].wall_ms, grey[1].peak_mib);
  all &= aim("histogram open + grey / convert -colorspace gray", grey[0].wall_ms / grey[1].wall_ms, 0.4);
  all &= aim("histogram peak RSS / decoded pixels", grey[0].peak_mib / kBigDecodedMiB, 1.2);

  auto start = interleaved({headless(empty_script, quoted(SKELETON_EXE)), "/bin/true"}, 3 * kRuns);
  if (start.empty()) return 1;
  std::printf("  skeleton, empty script %6.1f ms (peak %5.1f MiB); /bin/true %5.1f ms\n", start[0].wall_ms,
              start[0].peak_mib, start[1].wall_ms);
  // Today's figure was 20 ms, 95 %% of it the dynamic loader; the aim is 40 %% of that.
  all &= aim("skeleton headless start and end, empty script", start[0].wall_ms, 8.0, " ms");
  std::filesystem::remove_all(scratch);
  std::printf(all ? "all aims hold\n" : "some aims missed\n");
  return 0;
}
