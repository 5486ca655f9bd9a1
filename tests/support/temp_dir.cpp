/*
 * Makes a uniquely named folder with mkdtemp, which rewrites the X's in place and so needs a
 * writable, terminated buffer, and deletes it with its contents.
 */
#include "temp_dir.h"

#include <cstdlib>
#include <vector>

namespace program_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "program_test_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) dir_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

}  // namespace program_test
