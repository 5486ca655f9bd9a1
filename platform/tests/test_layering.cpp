// The layer stands on its own: only the headless backend itself and main()
// (which starts the headless test driver) may include the headless
// backend's headers; tests may, they are not the layer. The headless
// backend in turn reaches the window manager through its public calls and
// the few headers made for a driver, never through its internal state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

namespace {

namespace fs = std::filesystem;

fs::path layer_sources() { return fs::path(PLATFORM_TEST_SOURCE_DIR) / "platform" / "src"; }

bool inside(const fs::path& file, const fs::path& dir) {
  auto rel = file.parent_path().lexically_relative(dir);
  return !rel.empty() && *rel.begin() != "..";
}

// "file:line: #include ..." for every include of the sources that `file`
// selects whose header `bad` names; the number of files read in *files.
std::string includes(const std::function<bool(const fs::path&)>& file,
                     const std::function<bool(const std::string&)>& bad, int* files) {
  std::string found;
  fs::path src = layer_sources();
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    std::string ext = entry.path().extension().string();
    if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h") || !file(entry.path())) continue;
    ++*files;
    std::ifstream f(entry.path());
    std::string line;
    for (int n = 1; std::getline(f, line); ++n)
      if (line.rfind("#include", 0) == 0 && bad(line))
        found += fs::relative(entry.path(), src).string() + ":" + std::to_string(n) + ": " + line + "\n";
  }
  return found;
}

TEST(Layering, NoLayerSourceIncludesTheHeadlessBackend) {
  fs::path src = layer_sources();
  ASSERT_TRUE(fs::is_directory(src)) << src;
  int files = 0;
  std::string found = includes(
      [&](const fs::path& p) { return !inside(p, src / "backend" / "headless") && !inside(p, src / "main"); },
      [](const std::string& line) { return line.find("backend/headless/") != std::string::npos; }, &files);
  EXPECT_GT(files, 100);  // the tree was found and read
  EXPECT_EQ(found, "");
}

TEST(Layering, TheHeadlessBackendUsesNoInternalsOfTheWindowManager) {
  fs::path headless = layer_sources() / "backend" / "headless";
  int files = 0;
  std::string found = includes(
      [&](const fs::path& p) { return inside(p, headless); },
      [](const std::string& line) {
        for (const char* internal : {"user/user_state.h", "controls/", "dialogs/"})
          if (line.find(internal) != std::string::npos) return true;
        return false;
      },
      &files);
  EXPECT_GT(files, 5);
  EXPECT_EQ(found, "");
}

}  // namespace
