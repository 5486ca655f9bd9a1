// What the benchmark harnesses share: medians of timed runs, whole processes
// timed and measured (wall, CPU, peak RSS) in interleaved pairs, the aim each
// row states, and the corpus's big photograph.
#pragma once

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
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

// One whole process: wall time, CPU time (user + system) and peak resident set.
struct Process {
  double wall_ms = -1, cpu_ms = -1;
  double peak_mib = -1;
  bool ok = false;
};

// A shell command, and variables its process gets besides this one's (set
// here rather than by an `env` in front, which would be one more program
// started and timed).
struct Command {
  std::string line;
  std::vector<std::string> env;  // NAME=value
  Command(std::string l, std::vector<std::string> e = {}) : line(std::move(l)), env(std::move(e)) {}
  Command(const char* l) : line(l) {}
};

// Runs a shell command as one process (the shell execs it, so the figures are
// the command's own); ok only when it exits with status 0. Spawned, not
// forked: a fork write-protects every page of this process, and the
// in-process steps timed after it would pay faults no program meets.
inline Process measure(const Command& command) {
  Process p;
  const std::string line = "exec " + command.line;
  char* const args[] = {const_cast<char*>("sh"), const_cast<char*>("-c"), const_cast<char*>(line.c_str()), nullptr};
  std::vector<char*> envp;
  for (const std::string& e : command.env) envp.push_back(const_cast<char*>(e.c_str()));
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  auto start = Clock::now();
  pid_t pid = -1;
  if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, args, envp.data()) != 0) return p;
  int status = 0;
  rusage use{};
  if (wait4(pid, &status, 0, &use) != pid) return p;
  p.wall_ms = ms_since(start);
  p.cpu_ms = (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
  p.peak_mib = use.ru_maxrss / 1024.0;
  p.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return p;
}

// The medians of each measure over kRuns processes.
struct Medians {
  double wall_ms = -1, cpu_ms = -1, peak_mib = -1;
};

// Runs the commands in turn, kRuns rounds (A B A B ...), so that a change of
// the machine's load falls on all of them alike; the medians of each, or
// none when any run failed.
inline std::vector<Medians> interleaved(const std::vector<Command>& commands, int runs = kRuns) {
  std::vector<std::vector<Process>> got(commands.size());
  for (int i = 0; i < runs; ++i)
    for (size_t c = 0; c < commands.size(); ++c) {
      Process p = measure(commands[c]);
      if (!p.ok) {
        std::fprintf(stderr, "failed: %s\n", commands[c].line.c_str());
        return {};
      }
      got[c].push_back(p);
    }
  std::vector<Medians> out;
  for (auto& runs_of : got) {
    std::vector<double> wall, cpu, peak;
    for (const Process& p : runs_of) wall.push_back(p.wall_ms), cpu.push_back(p.cpu_ms), peak.push_back(p.peak_mib);
    out.push_back({median(wall), median(cpu), median(peak)});
  }
  return out;
}

// In-process steps timed in turn (A B A B ...): the median of each, or -1
// for a step that said it failed.
inline std::vector<double> interleaved_ms(const std::vector<std::function<bool()>>& steps, int runs = kRuns) {
  std::vector<std::vector<double>> t(steps.size());
  for (int i = 0; i < runs; ++i)
    for (size_t s = 0; s < steps.size(); ++s) {
      auto start = Clock::now();
      if (!steps[s]()) return std::vector<double>(steps.size(), -1);
      t[s].push_back(ms_since(start));
    }
  std::vector<double> out;
  for (auto& each : t) out.push_back(median(each));
  return out;
}

// One row's verdict: the measured figure against its aim (at most limit).
inline bool aim(const char* what, double value, double limit, const char* unit = "x") {
  const bool holds = value >= 0 && value <= limit;
  std::printf("%-52s %8.3f%s  aim <= %.2f%s  %s\n", what, value, unit, limit, unit, holds ? "holds" : "MISSED");
  return holds;
}

// The peak resident set of this process so far, MiB.
inline double own_peak_mib() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return use.ru_maxrss / 1024.0;
}

// CPU time of this process so far (all threads), ms.
inline double own_cpu_ms() {
  rusage use{};
  getrusage(RUSAGE_SELF, &use);
  return (use.ru_utime.tv_sec + use.ru_stime.tv_sec) * 1e3 + (use.ru_utime.tv_usec + use.ru_stime.tv_usec) / 1e3;
}

// The size of the big photograph's decoded pixels (6000 x 4000, 4 bytes each), MiB.
constexpr double kBigDecodedMiB = 6000.0 * 4000 * 4 / (1024 * 1024);

// big.jpg (6000 x 4000) of the corpus named by the first argument, else
// $CORPUS_DIR, else /tmp/corpus, once it exists and the libjpeg-turbo tools
// (djpeg, and cjpeg when asked) are installed; an empty path, after saying
// what is missing, otherwise.
inline std::filesystem::path corpus_big_jpg(int argc, char** argv, bool with_cjpeg = false) {
  const char* env = std::getenv("CORPUS_DIR");
  std::filesystem::path corpus = argc > 1 ? argv[1] : env ? env : "/tmp/corpus";
  std::filesystem::path big = corpus / "big.jpg";
  if (!std::filesystem::exists(big)) {
    std::fprintf(stderr, "no %s; make the corpus with scripts/bench.sh --corpus-only first\n", big.c_str());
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
