// Helpers of the viewer program's tests: fixture images written through the
// imaging layer, the real executable run with a driver script, and the PNG
// screenshots and text dumps it leaves.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace metaview_test {

// A fresh folder under the system's temporary folder, removed at the end.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// A width x height image of one colour (0xRRGGBB) in the format of `mime`
// ("image/png", "image/jpeg"); needs a GDI+ session. False on failure.
bool write_solid_image(const std::string& file, int width, int height, uint32_t rgb, const char16_t* mime);

struct Run {
  int exit_code = -1;  // -1: did not end normally
  std::string stderr_text;
};
// Runs the viewer on the headless backend with `script` (written to a file
// in `dir`), waiting at most a minute.
Run run_metaview(const TempDir& dir, const std::string& script);

std::string read_text(const std::string& file);

// The rows of the list view in a dump, each "label<TAB>value".
std::vector<std::string> list_rows_of(const std::string& dump);

// An RGB picture read from a PNG file; pixel() is 0xRRGGBB.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgb;
  uint32_t pixel(int x, int y) const;
  // How many pixels of the rectangle lie within `tolerance` of `rgb`.
  int count(int x, int y, int w, int h, uint32_t rgb, int tolerance = 0) const;
};
// False when the file is missing or not a PNG.
bool read_png(const std::string& file, Picture* out);

// Largest difference of the three channels of two 0xRRGGBB values.
int channel_difference(uint32_t a, uint32_t b);

// The application-workspace colour behind the picture.
inline constexpr uint32_t kWorkspace = 0x808080;

}  // namespace metaview_test
