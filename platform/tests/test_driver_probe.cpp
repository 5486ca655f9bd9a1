// The test driver end to end: the probe program run as a real executable on
// the headless backend, with scripts.
#include <gtest/gtest.h>

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Result {
  int exit_code = -1;
  std::string err;
  std::string dump;
};

std::string temp_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/driver_probe_XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

std::string read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the probe with `script` (null: no PLATFORM_SCRIPT) and `args` (already
// quoted for the shell). A `dump` step writing DUMP lands in Result::dump.
Result run(const char* script, const std::string& args = "") {
  // Next to this test binary (build/platform), in tests/programs.
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir_of_self = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x");
  dir_of_self = dir_of_self.substr(0, dir_of_self.rfind('/'));
  std::string exe = dir_of_self + "/tests/programs/driver_probe";
  std::string dir = temp_dir();
  std::string dump = dir + "/dump.txt", err = dir + "/stderr.txt", path = dir + "/script.txt";
  std::remove(dump.c_str());
  std::string env = "PLATFORM_BACKEND=headless ";
  if (script) {
    std::string text = script;
    for (size_t p; (p = text.find("DUMP")) != std::string::npos;) text.replace(p, 4, dump);
    for (size_t p; (p = text.find("SHOT")) != std::string::npos;) text.replace(p, 4, dir + "/shot.png");
    std::ofstream(path) << text;
    env += "PLATFORM_SCRIPT=" + path + " ";
  } else {
    env += "PLATFORM_SCRIPT= ";
  }
  std::string cmd = env + exe + " " + args + " 2>" + err;
  int status = std::system(cmd.c_str());
  Result r;
  r.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  r.err = read(err);
  r.dump = read(dump);
  return r;
}

uint32_t pixel(const std::string& png, int x, int y) {
  cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
  uint32_t v = 0xDEADBEEF;
  if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && x < cairo_image_surface_get_width(s) &&
      y < cairo_image_surface_get_height(s)) {
    cairo_surface_flush(s);
    auto* row = cairo_image_surface_get_data(s) + y * cairo_image_surface_get_stride(s);
    v = reinterpret_cast<uint32_t*>(row)[x] & 0xFFFFFF;
  }
  cairo_surface_destroy(s);
  return v;
}

TEST(DriverProbe, KeysClicksDumpAndScreenshot) {
  Result r = run(
      "# colour by a key, then a click\n"
      "\n"
      "key r\n"
      "click 10 20\n"
      "dump DUMP\n"
      "screenshot SHOT\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("class=\"DriverProbe\" id=0 text=\"click 10 20\""), std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("client=484x542"), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("item 32772 \"&Timer\" checked=1 grayed=0"), std::string::npos) << r.dump;
  EXPECT_EQ(pixel(temp_dir() + "/shot.png", 5, 5), 0xFF0000u);
  EXPECT_EQ(pixel(temp_dir() + "/shot.png", 483, 541), 0xFF0000u);
}

TEST(DriverProbe, ArgumentsReachTheProgram) {
  Result r = run("dump DUMP\n", "'a b' c");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"args [\\\"a b\\\" c] argc 3\""), std::string::npos) << r.dump;
}

TEST(DriverProbe, MessageBoxAnsweredOrDefault) {
  Result r = run(
      "messagebox IDNO\n"
      "command 32769\n"
      "command 32769\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The second box had no answer queued: its default button, yes.
  EXPECT_NE(r.dump.find("text=\"yes\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("messagebox caption=\"Probe\" text=\"Continue?\" style=0x24 answer=7"),
            std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("style=0x24 answer=6"), std::string::npos) << r.dump;
}

TEST(DriverProbe, PopupMenuChoiceArrivesAsCommand) {
  Result r = run(
      "menu 32770\n"
      "rclick 5 5\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"command 32770\""), std::string::npos) << r.dump;
  EXPECT_NE(r.dump.find("event menu -> 32770"), std::string::npos) << r.dump;
  // A choice the menu does not have stops the run.
  Result bad = run("menu 999\nrclick 5 5\n");
  EXPECT_EQ(bad.exit_code, 2);
  EXPECT_NE(bad.err.find("line 1"), std::string::npos) << bad.err;
}

TEST(DriverProbe, AdvanceFiresTimersInOrder) {
  Result r = run(
      "command 32772\n"
      "advance 3500\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"tick 3\""), std::string::npos) << r.dump;
}

TEST(DriverProbe, DropWheelAndQuotedPaths) {
  Result r = run(
      "drop \"/tmp/a b.jpg\" /tmp/c.png\n"
      "dump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.dump.find("text=\"drop 2 /tmp/a b.jpg\""), std::string::npos) << r.dump;
  Result w = run("move 10 10\nwheel -2\ndump DUMP\n");
  EXPECT_NE(w.dump.find("text=\"wheel -240\""), std::string::npos) << w.dump;
}

TEST(DriverProbe, ProgramEndingEarlyReportsTheRestAndKeepsItsExitCode) {
  Result r = run(
      "command 32771\n"
      "click 1 1\n");
  EXPECT_EQ(r.exit_code, 7);
  EXPECT_NE(r.err.find("line 2 (click) did not run"), std::string::npos) << r.err;
}

TEST(DriverProbe, AltF4Closes) {
  Result r = run("key ALT+F4\ndump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("line 2 (dump) did not run"), std::string::npos) << r.err;
}

TEST(DriverProbe, MalformedLinesStopTheRun) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"click 10\n", "line 1"},
      {"idle\nfrobnicate\n", "line 2: unknown step"},
      {"\n# c\ncolor red\n", "line 3"},
      {"key NOSUCHKEY\n", "unknown key"},
      {"messagebox IDMAYBE\n", "unknown button"},
      {"button 77\n", "no control with id 77"},
  };
  for (auto& c : cases) {
    Result r = run(c.script);
    EXPECT_EQ(r.exit_code, 2) << c.script;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.script << " -> " << r.err;
  }
}

TEST(DriverProbe, WithoutAScriptTheProgramEnds) {
  Result r = run(nullptr);
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
}

}  // namespace
