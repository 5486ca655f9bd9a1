// The slideshow's settings dialog against a big registry store: what opening
// the dialog reads (the key opened or created, three values asked for their
// size and read) in a process that has not read the store yet and in one
// that has, and what OK writes (three values).
//
//   bench_settings [VALUES [PER_KEY]]     (default: 40000 values, about 1 MB,
//                                          in keys of 100 values)
//
// The store is made in a temporary folder: VALUES values of other programs in
// keys of PER_KEY values each, then the slideshow's own key.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/registry.h>

#include "bench_support.h"
#include "show/settings_key.h"

namespace {

constexpr LPCWSTR kKey = u"Software\\Varneta\\Demo\\Slideshow";

std::string make_store(long values, long per_key) {
  std::string text = "Windows Registry Editor Version 5.00\n";
  char line[128];
  for (long i = 0; i < values; ++i) {
    if (i % per_key == 0) {
      snprintf(line, sizeof line, "\n[HKEY_CURRENT_USER\\Software\\Other\\Program%05ld]\n", i / per_key);
      text += line;
    }
    snprintf(line, sizeof line, "\"value%07ld\"=dword:%08lx\n", i, i * 2654435761ul & 0xFFFFFFFF);
    text += line;
  }
  text += "\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n"
          "\"barvaPozadi\"=dword:00a56e3a\n\"interval\"=dword:00000007\n\"cyklickyOpakovat\"=dword:00000000\n";
  return text;
}

struct Settings {
  DWORD colour = 0, interval = 5, repeat = 0;
};

bool open_dialog(Settings& s) {
  slideshow::load_settings(kKey, {{u"barvaPozadi", &s.colour}, {u"interval", &s.interval},
                                  {u"cyklickyOpakovat", &s.repeat}});
  return s.interval == 7;
}

}  // namespace

int main(int argc, char** argv) {
  const long values = argc > 1 ? atol(argv[1]) : 40000;
  const long per_key = argc > 2 && atol(argv[2]) > 0 ? atol(argv[2]) : 100;
  char tmpl[] = "/tmp/bench_settings_XXXXXX";
  if (!mkdtemp(tmpl)) return 1;
  const std::string dir = tmpl;
  setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
  std::filesystem::create_directories(dir + "/varneta");
  const std::string store = dir + "/varneta/registry.reg";
  const std::string text = make_store(values, per_key);

  // Each cold run gets a new file in the store's place, as another program's
  // save would leave it, so nothing read before counts.
  std::vector<double> cold;
  bool ok = true;
  for (int i = 0; i < bench::kRuns && ok; ++i) {
    std::ofstream(store + ".new", std::ios::binary) << text;
    std::filesystem::rename(store + ".new", store);
    Settings s;
    auto start = bench::Clock::now();
    ok = open_dialog(s);
    cold.push_back(bench::ms_since(start));
  }
  Settings warm_settings;
  const double warm = bench::median_ms([&] { return open_dialog(warm_settings); });
  DWORD interval = 6;
  const double save = bench::median_ms([&] {
    Settings s;
    ++interval;
    slideshow::save_settings(kKey, {{u"barvaPozadi", &s.colour}, {u"interval", &interval},
                                    {u"cyklickyOpakovat", &s.repeat}});
    return true;
  });
  std::filesystem::remove_all(dir);
  if (!ok) {
    fprintf(stderr, "bench_settings: the stored interval was not read\n");
    return 1;
  }
  printf("settings store: %ld values in keys of %ld, %.2f MB\n", values, per_key, double(text.size()) / (1 << 20));
  printf("open the dialog, store not read yet: %8.2f ms (median of %d)\n", bench::median(cold), bench::kRuns);
  printf("open the dialog, store read before:  %8.2f ms\n", warm);
  printf("OK, three values written:            %8.2f ms\n", save);
  bench::aim("open the dialog, store not read yet", bench::median(cold), 100, " ms");
  return 0;
}
