// Plays the slideshow in tests: writes its arguments (argv[1]...), one a
// line, to the file SLIDEMENU_ARGS_FILE names, through a temporary name so
// the reader never sees half of it.
#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv) {
  const char* out = std::getenv("SLIDEMENU_ARGS_FILE");
  if (!out) return 2;
  std::string tmp = std::string(out) + ".part";
  FILE* f = std::fopen(tmp.c_str(), "w");
  if (!f) return 3;
  std::fprintf(f, "argc=%d\n", argc);
  for (int i = 1; i < argc; ++i) std::fprintf(f, "%s\n", argv[i]);
  std::fclose(f);
  return std::rename(tmp.c_str(), out) == 0 ? 0 : 4;
}
