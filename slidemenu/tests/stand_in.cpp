// Plays the slideshow in tests: writes its arguments (argv[1]...), one a
// line, to a file of its own in the folder SLIDEMENU_RUNS_DIR names, through
// a temporary name so the reader never sees half of it.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* dir = std::getenv("SLIDEMENU_RUNS_DIR");
  if (!dir) return 2;
  std::string out = std::string(dir) + "/run_" + std::to_string(getpid()) + ".txt";
  std::string tmp = out + ".part";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 3;
  std::fprintf(f, "argc=%d\n", argc);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return std::rename(tmp.c_str(), out.c_str()) == 0 ? 0 : 4;
}
