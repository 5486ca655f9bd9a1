#include "screensaver_run.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace screensaver_test {

namespace {
constexpr LPCWSTR kKey = u"Software\\Varneta\\Demo\\Screensaver";

std::string replace_all(std::string s, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
  return s;
}
}  // namespace

ULONG_PTR ScreensaverProgram::gdiplus_ = 0;

std::ostream& operator<<(std::ostream& out, const Pixel& p) {
  return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

void ScreensaverProgram::SetUpTestSuite() {
  Gdiplus::GdiplusStartupInput input;
  Gdiplus::GdiplusStartup(&gdiplus_, &input, nullptr);
}

void ScreensaverProgram::TearDownTestSuite() { Gdiplus::GdiplusShutdown(gdiplus_); }

void ScreensaverProgram::SetUp() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "screensaver_test_XXXXXX").string();
  ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
  dir_ = tmpl;
  std::filesystem::create_directories(dir_ + "/config");
  std::filesystem::create_directories(dir_ + "/home");
  // This process reads and writes the same store as the program.
  for (const char* name : {"XDG_CONFIG_HOME", "HOME", "XDG_PICTURES_DIR"}) {
    const char* old = getenv(name);
    saved_env_[name] = old ? std::optional<std::string>(old) : std::nullopt;
  }
  setenv("XDG_CONFIG_HOME", (dir_ + "/config").c_str(), 1);
  setenv("HOME", (dir_ + "/home").c_str(), 1);
  unsetenv("XDG_PICTURES_DIR");
}

void ScreensaverProgram::TearDown() {
  for (const auto& [name, old] : saved_env_) {
    if (old) setenv(name.c_str(), old->c_str(), 1);
    else unsetenv(name.c_str());
  }
  if (!HasFailure()) std::filesystem::remove_all(dir_);
  else std::fprintf(stderr, "kept %s\n", dir_.c_str());
}

RunResult ScreensaverProgram::run(const std::vector<std::string>& args, const std::string& script,
                                  const std::map<std::string, std::string>& env) {
  const std::string script_path = path("script.txt"), err_path = path("stderr.txt");
  std::ofstream(script_path) << replace_all(script, "DIR", dir_) << "\n";
  const std::string exe = SCREENSAVER_EXE;
  std::vector<std::string> words{exe};
  for (const std::string& a : args) words.push_back(replace_all(a, "DIR", dir_));
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("PLATFORM_SCRIPT", script_path.c_str(), 1);
    for (const auto& [k, v] : env) setenv(k.c_str(), v.c_str(), 1);
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    execv(exe.c_str(), argv.data());
    _exit(127);
  }
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 5) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (waited_ms > 60000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  RunResult r;
  if (WIFEXITED(status)) r.exit_code = WEXITSTATUS(status);
  r.stderr_text = read("stderr.txt");
  return r;
}

bool ScreensaverProgram::exists(const std::string& name) const { return std::filesystem::exists(path(name)); }

std::string ScreensaverProgram::read(const std::string& name) const {
  std::ifstream f(path(name), std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void ScreensaverProgram::mkdir(const std::string& name) const { std::filesystem::create_directories(path(name)); }

void ScreensaverProgram::image(const std::string& name, int w, int h, Pixel c) {
  Gdiplus::Bitmap bitmap(w, h, PixelFormat24bppRGB);
  {
    Gdiplus::Graphics g(&bitmap);
    g.Clear(Gdiplus::Color(255, BYTE(c.r), BYTE(c.g), BYTE(c.b)));
  }
  CLSID encoder;
  std::u16string ext = platform::to_utf16(std::filesystem::path(name).extension().string());
  if (frame::find_encoder_by_extension(ext.c_str(), &encoder) < 0 || ext.empty())
    frame::find_encoder_by_mime(u"image/png", &encoder);
  std::u16string file = platform::to_utf16(path(name));
  ASSERT_EQ(bitmap.Save(file.c_str(), &encoder, nullptr), Gdiplus::Ok) << name;
}

Pixel ScreensaverProgram::pixel(const std::string& screenshot, int x, int y) {
  std::u16string file = platform::to_utf16(path(screenshot));
  Gdiplus::Bitmap shot(file.c_str());
  Gdiplus::Color c;
  if (shot.GetPixel(x, y, &c) != Gdiplus::Ok) return {-1, -1, -1};
  return {c.GetR(), c.GetG(), c.GetB()};
}

bool ScreensaverProgram::key_exists() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
  RegCloseKey(key);
  return true;
}

std::optional<std::pair<DWORD, std::vector<BYTE>>> ScreensaverProgram::value(const char16_t* name) {
  HKEY key;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  DWORD type = 0, size = 1024;
  std::vector<BYTE> bytes(1024);
  LONG e = RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size);
  RegCloseKey(key);
  if (e != ERROR_SUCCESS) return std::nullopt;
  bytes.resize(size);
  return std::make_pair(type, bytes);
}

void ScreensaverProgram::set_value(const char16_t* name, DWORD type, const std::vector<BYTE>& bytes) {
  HKEY key;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
  RegCloseKey(key);
}

void ScreensaverProgram::set_folder(const std::string& folder) {
  set_value(u"slozka", REG_SZ, sz_bytes(replace_all(folder, "DIR", dir_)));
}

std::vector<BYTE> ScreensaverProgram::sz_bytes(const std::string& text) {
  std::vector<BYTE> bytes;
  for (char16_t c : platform::to_utf16(text)) {
    bytes.push_back(BYTE(c));
    bytes.push_back(BYTE(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

}  // namespace screensaver_test
