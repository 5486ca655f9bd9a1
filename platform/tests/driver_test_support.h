// Running a program of the build as a real executable on the headless
// backend, with a script.
#pragma once

#include <cairo.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace driver_test {

struct Result {
  int exit_code = -1;
  std::string err;
  std::string dump;
};

// The build folder: this test binary lives in its platform/ folder.
inline std::string build_dir() {
  char self[4096];
  ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  std::string dir = n > 0 ? std::string(self, static_cast<size_t>(n)) : std::string("./x/x");
  dir = dir.substr(0, dir.rfind('/'));
  return dir.substr(0, dir.rfind('/'));
}

inline std::string temp_dir() {
  static std::string dir = [] {
    char tmpl[] = "/tmp/driver_probe_XXXXXX";
    const char* d = mkdtemp(tmpl);
    return std::string(d ? d : "/tmp");
  }();
  return dir;
}

inline std::string read(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Runs the probe with `script` (null: no PLATFORM_SCRIPT) and `args` (already
// quoted for the shell). A `dump` step writing DUMP lands in Result::dump.
inline Result run(const char* script, const std::string& args = "",
                  const std::string& program = "platform/tests/programs/driver_probe") {
  std::string exe = build_dir() + "/" + program;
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

inline uint32_t pixel(const std::string& png, int x, int y) {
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

}  // namespace driver_test
