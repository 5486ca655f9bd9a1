// Text is laid out by a module the layer opens on the first text a process
// measures or draws. Where it is missing or is no module, the process says so
// once on stderr and its text calls fail with the error their API has; it
// goes on and ends normally.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>

#include "temp_folder.h"

namespace {

const std::string kProbe = PLATFORM_TEST_BINARY_DIR "/platform/tests/programs/text_probe";

struct ProbeRun {
  int exit_code = -1;
  std::string out, err;
};

// Runs the probe at `exe`, keeping what it printed in `folder`.
ProbeRun run_probe(const std::string& exe, const TempFolder& folder) {
  const std::string cmd = "'" + exe + "' >'" + folder.path() + "/out.txt' 2>'" + folder.path() + "/err.txt'";
  const int status = std::system(cmd.c_str());
  ProbeRun r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.out = folder.read("out.txt");
  r.err = folder.read("err.txt");
  return r;
}

TEST(TextModule, TextCallsWorkThroughTheModuleOfTheBuild) {
  TempFolder folder;
  ProbeRun r = run_probe(kProbe, folder);
  EXPECT_EQ(r.exit_code, 0);
  EXPECT_EQ(r.err, "");
  // GDI gives the text's height and leaves the last error alone; GDI+ says Ok.
  EXPECT_TRUE(std::regex_match(r.out, std::regex("DrawTextW measure [1-9][0-9]* 0\n"
                                                 "DrawTextW draw [1-9][0-9]* 0\n"
                                                 "GdipMeasureString 0\n"
                                                 "GdipDrawString 0\n")))
      << r.out;
}

TEST(TextModule, AMissingOrBrokenModuleIsNamedAndTextCallsFail) {
  struct Case {
    const char* what;
    const char* module_bytes;  // null: no module
    bool below;                // the program one folder below the module
    bool build_tree;           // the module's folder is the top of a build tree
  } cases[] = {
      {"missing", nullptr, false, false},
      {"not a module", "not a module", false, false},
      // Only a build tree's modules are looked for above the program.
      {"above, not a build tree", "not a module", true, false},
      {"above, at the top of a build tree", "not a module", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempFolder folder;
    const std::string bin = c.below ? folder.path() + "/bin" : folder.path();
    std::filesystem::create_directories(bin);
    const std::string exe = bin + "/text_probe";
    std::filesystem::copy_file(kProbe, exe);
    if (c.module_bytes) folder.write("platform_text.so", c.module_bytes);
    if (c.build_tree) folder.write("CMakeCache.txt", "");
    const bool found = c.module_bytes && (!c.below || c.build_tree);
    const std::string reason =
        found ? folder.path() + "/platform_text.so: " : "no platform_text.so in " + bin;
    ProbeRun r = run_probe(exe, folder);
    EXPECT_EQ(r.exit_code, 0);
    // One line, however many calls needed the module; the loader's own words
    // follow the reason.
    const std::string start = "platform: cannot load the text module: " + reason;
    EXPECT_EQ(r.err.rfind(start, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
    // ERROR_MOD_NOT_FOUND from GDI; GenericError from GDI+.
    EXPECT_EQ(r.out,
              "DrawTextW measure 0 126\n"
              "DrawTextW draw 0 126\n"
              "GdipMeasureString 1\n"
              "GdipDrawString 1\n");
  }
}

}  // namespace
