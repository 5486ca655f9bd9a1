// The layer stands on its own: only the headless backend itself and main()
// (which starts the headless test driver) may include the headless
// backend's headers. Tests may; they are not the layer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

TEST(Layering, NoLayerSourceIncludesTheHeadlessBackend) {
  fs::path src = fs::path(PLATFORM_TEST_SOURCE_DIR) / "platform" / "src";
  ASSERT_TRUE(fs::is_directory(src)) << src;
  const fs::path allowed[] = {src / "backend" / "headless", src / "main"};
  std::string offenders;
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(src)) {
    if (!entry.is_regular_file()) continue;
    std::string ext = entry.path().extension().string();
    if (ext != ".cpp" && ext != ".h") continue;
    ++files;
    fs::path dir = entry.path().parent_path();
    bool exempt = false;
    for (const fs::path& a : allowed) {
      auto rel = dir.lexically_relative(a);
      exempt |= !rel.empty() && *rel.begin() != "..";
    }
    if (exempt) continue;
    std::ifstream f(entry.path());
    std::string line;
    for (int n = 1; std::getline(f, line); ++n)
      if (line.rfind("#include", 0) == 0 && line.find("backend/headless/") != std::string::npos)
        offenders += fs::relative(entry.path(), src).string() + ":" + std::to_string(n) + ": " + line + "\n";
  }
  EXPECT_GT(files, 100);  // the tree was found and read
  EXPECT_EQ(offenders, "");
}

}  // namespace
