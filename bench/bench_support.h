// What the benchmark harnesses share: medians of timed runs, shell commands
// as the tools to compare with, and the corpus's big photograph.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

// How many times a timed step runs; its median is reported.
constexpr int kRuns = 5;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

inline double median(std::vector<double> t) {
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}

// The median time of kRuns calls of f, or -1 when a call says it failed.
template <typename F>
double median_ms(F&& f) {
  std::vector<double> t;
  for (int i = 0; i < kRuns; ++i) {
    auto start = Clock::now();
    if (!f()) return -1;
    t.push_back(ms_since(start));
  }
  return median(t);
}

inline bool run(const std::string& command) { return std::system(command.c_str()) == 0; }

// big.jpg (6000 x 4000) of the corpus named by the first argument, else
// $CORPUS_DIR, else /tmp/corpus, once it exists and the libjpeg-turbo tools
// (djpeg, and cjpeg when asked) are installed; an empty path, after saying
// what is missing, otherwise.
inline std::filesystem::path corpus_big_jpg(int argc, char** argv, bool with_cjpeg = false) {
  const char* env = std::getenv("CORPUS_DIR");
  std::filesystem::path corpus = argc > 1 ? argv[1] : env ? env : "/tmp/corpus";
  std::filesystem::path big = corpus / "big.jpg";
  if (!std::filesystem::exists(big)) {
    std::fprintf(stderr, "no %s; make the corpus with make_corpus.sh first\n", big.c_str());
    return {};
  }
  if (with_cjpeg ? !run("command -v djpeg >/dev/null && command -v cjpeg >/dev/null")
                 : !run("command -v djpeg >/dev/null")) {
    std::fprintf(stderr, with_cjpeg ? "djpeg and cjpeg are needed (libjpeg-turbo-progs)\n"
                                    : "djpeg is needed (libjpeg-turbo-progs)\n");
    return {};
  }
  return big;
}

}  // namespace bench
