// The process's wide arguments and command line.
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <platform/cmdline.h>
#include <platform/user.h>
#include <platform/utf.h>

// Both stay empty until publish() runs, through set_process_arguments() or the first
// GetCommandLineW().
int __argc = 0;
WCHAR** __wargv = nullptr;

namespace {

// `pointers` refers into the buffers of `words`, so the two must be rebuilt together.
struct Arguments {
  std::vector<std::u16string> words;
  std::vector<WCHAR*> pointers;
  std::u16string line;
  bool set = false;
};

Arguments& args() {
  static Arguments a;
  return a;
}

void publish(std::vector<std::u16string> words) {
  Arguments& a = args();
  a.words = std::move(words);
  a.pointers.clear();
  // Taken only after the move into a.words: a short string keeps its characters inside the object,
  // so earlier pointers would not survive.
  for (auto& w : a.words) a.pointers.push_back(w.data());
  // The closing null that argv has as well; __argc does not count it.
  a.pointers.push_back(nullptr);
  a.line = platform::join_command_line(a.words);
  __argc = static_cast<int>(a.words.size());
  __wargv = a.pointers.data();
  a.set = true;
}

// Without main() of our own (tests), the arguments the kernel has.
void from_proc() {
  std::ifstream f("/proc/self/cmdline", std::ios::binary);
  std::string all((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  std::vector<std::u16string> words;
  size_t start = 0;
  for (size_t i = 0; i < all.size(); ++i) {
    // A zero byte ends each argument, so "a", 0, 0, "b", 0 gives "a", "" and "b": empty arguments
    // are kept.
    if (all[i] == 0) {
      words.push_back(platform::to_utf16(all.substr(start, i - start)));
      start = i + 1;
    }
  }
  // Keeps __wargv[0] a valid string even when nothing could be read.
  if (words.empty()) words.emplace_back();
  publish(std::move(words));
}

}  // namespace

namespace platform {

void set_process_arguments(int argc, char** argv) {
  std::vector<std::u16string> words;
  for (int i = 0; i < argc; ++i) words.push_back(to_utf16(argv[i] ? argv[i] : ""));
  if (words.empty()) words.emplace_back();
  publish(std::move(words));
}

}  // namespace platform

LPWSTR GetCommandLineW() {
  if (!args().set) from_proc();
  return args().line.data();
}
