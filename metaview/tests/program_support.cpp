#include "program_support.h"

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <thread>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "frame/encoder_lookup.h"

namespace metaview_test {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "metaview_test_XXXXXX").string();
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  if (mkdtemp(buffer.data())) dir_ = buffer.data();
}

TempDir::~TempDir() {
  std::error_code ignored;
  if (!dir_.empty()) std::filesystem::remove_all(dir_, ignored);
}

bool write_solid_image(const std::string& file, int width, int height, uint32_t rgb, const char16_t* mime) {
  Gdiplus::Bitmap bitmap(width, height, PixelFormat24bppRGB);
  if (bitmap.GetLastStatus() != Gdiplus::Ok) return false;
  Gdiplus::Rect all(0, 0, width, height);
  Gdiplus::BitmapData data;
  if (bitmap.LockBits(&all, Gdiplus::ImageLockModeWrite, PixelFormat24bppRGB, &data) != Gdiplus::Ok) return false;
  for (int y = 0; y < height; ++y) {
    auto* row = static_cast<uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride;
    for (int x = 0; x < width; ++x) {
      row[x * 3 + 0] = rgb & 0xFF;
      row[x * 3 + 1] = (rgb >> 8) & 0xFF;
      row[x * 3 + 2] = (rgb >> 16) & 0xFF;
    }
  }
  bitmap.UnlockBits(&data);
  CLSID encoder;
  if (frame::find_encoder_by_mime(mime, &encoder) < 0) return false;
  return bitmap.Save(platform::to_utf16(file).c_str(), &encoder) == Gdiplus::Ok;
}

Run run_metaview(const TempDir& dir, const std::string& script) {
  const std::string script_path = dir.path("script.txt"), err_path = dir.path("stderr.txt");
  std::ofstream(script_path) << script << "\n";
  Run run;
  pid_t pid = fork();
  if (pid == 0) {
    int err = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (err >= 0) dup2(err, 2);
    setenv("PLATFORM_BACKEND", "headless", 1);
    setenv("PLATFORM_SCRIPT", script_path.c_str(), 1);
    execl(METAVIEW_EXE, METAVIEW_EXE, static_cast<char*>(nullptr));
    _exit(127);
  }
  // A program that never ends is a failure, not a hang of the test run.
  int status = 0;
  for (int waited_ms = 0;; waited_ms += 10) {
    if (waitpid(pid, &status, WNOHANG) == pid) break;
    if (waited_ms > 60000) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  if (WIFEXITED(status)) run.exit_code = WEXITSTATUS(status);
  run.stderr_text = read_text(err_path);
  return run;
}

std::string read_text(const std::string& file) {
  std::ifstream f(file, std::ios::binary);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

std::vector<std::string> list_rows_of(const std::string& dump) {
  std::vector<std::string> rows;
  std::istringstream lines(dump);
  bool in_list = false;
  for (std::string line; std::getline(lines, line);) {
    if (line.find("window ") != std::string::npos) {
      in_list = line.find("class=\"SysListView32\"") != std::string::npos;
      continue;
    }
    const size_t at = line.find("row ");
    if (!in_list || at == std::string::npos) continue;
    const size_t colon = line.find(": ", at);
    if (colon != std::string::npos) rows.push_back(line.substr(colon + 2));
  }
  return rows;
}

uint32_t Picture::pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;  // matches no colour
  const uint8_t* p = &rgb[(static_cast<size_t>(y) * width + x) * 3];
  return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

int Picture::count(int x0, int y0, int w, int h, uint32_t colour, int tolerance) const {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x)
      if (pixel(x, y) != 0xFFFFFFFF && channel_difference(pixel(x, y), colour) <= tolerance) ++n;
  return n;
}

bool read_png(const std::string& file, Picture* out) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, file.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out->width = static_cast<int>(image.width);
  out->height = static_cast<int>(image.height);
  out->rgb.assign(PNG_IMAGE_SIZE(image), 0);
  if (!png_image_finish_read(&image, nullptr, out->rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    *out = Picture{};
    return false;
  }
  return true;
}

int channel_difference(uint32_t a, uint32_t b) {
  int worst = 0;
  for (int shift : {0, 8, 16}) {
    int d = std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    if (d > worst) worst = d;
  }
  return worst;
}

}  // namespace metaview_test
