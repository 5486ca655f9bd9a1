// The stamping in-process: which files a run reads and writes, and where the
// notice lands in a picture at its resolution.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <platform/gdiplus.h>

#include "frame/startup.h"
#include "pictures.h"
#include "temp_dir.h"
#include "stamper/stamping.h"

using program_test::Picture;
using program_test::TempDir;
using program_test::wide;
namespace fs = std::filesystem;

namespace {

// Calls the stamping functions directly and checks the files and pixels they produce. Folder tests
// write small navy JPEGs to a temporary directory, run stamp_folder and compare its result with
// what is on disk. Geometry tests draw on a bitmap in memory, which keeps JPEG compression away
// from the letter edges, and reduce it to the box around the yellow pixels. GDI+ is started before
// each test body and shut down after it.
constexpr uint32_t kNavy = 0x102040;

// Yellow at alpha 160 over the dark picture.
bool stamped(uint32_t rgb) { return (rgb >> 16 & 0xFF) > 120 && (rgb >> 8 & 0xFF) > 120 && (rgb & 0xFF) < 100; }

// The bounds start inverted, so the first hit sets all four. With no hit, height() is -1 - 2^30 +
// 1, a negative number that fails the lower bounds in the tests.
struct Extent {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1, rows = 0;
  // Both edges are inclusive: top 10 and bottom 12 make 3 rows.
  int height() const { return bottom - top + 1; }
};

// Over navy (16, 32, 64) a fully covered pixel blends to about (166, 172, 24) and counts. Bare
// navy does not, nor do faintly covered edge pixels, so the box can be slightly tighter than the
// letters.
Extent stamped_extent(const Picture& p) {
  Extent e;
  for (int y = 0; y < p.height; ++y) {
    bool any = false;
    for (int x = 0; x < p.width; ++x)
      if (stamped(p.pixel(x, y))) {
        any = true;
        e.left = std::min(e.left, x), e.right = std::max(e.right, x);
        e.top = std::min(e.top, y), e.bottom = std::max(e.bottom, y);
      }
    // Adds 1 for a row with at least one hit; gaps between wrapped lines count in height() but not
    // here.
    e.rows += any;
  }
  return e;
}

Picture pixels_of(Gdiplus::Bitmap& bitmap) {
  Picture p;
  p.width = static_cast<int>(bitmap.GetWidth());
  p.height = static_cast<int>(bitmap.GetHeight());
  p.rgb.resize(static_cast<size_t>(p.width) * p.height * 3);
  Gdiplus::Rect all(0, 0, p.width, p.height);
  Gdiplus::BitmapData data;
  EXPECT_EQ(bitmap.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat24bppRGB, &data), Gdiplus::Ok);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) {
      // Rows must be stepped by Stride, not by width * 3, because they are padded to four bytes:
      // 50 pixels fill 150 bytes of a 152-byte row. The signed cast also keeps a negative stride
      // working.
      const auto* s = static_cast<const uint8_t*>(data.Scan0) + static_cast<ptrdiff_t>(y) * data.Stride + x * 3;
      uint8_t* d = &p.rgb[(static_cast<size_t>(y) * p.width + x) * 3];
      // GDI+ stores 24-bit pixels blue first, while Picture is filled red first.
      d[0] = s[2], d[1] = s[1], d[2] = s[0];
    }
  // Scan0 is valid only while the bits are locked, so the copy has to be finished by now.
  bitmap.UnlockBits(&data);
  return p;
}

class Stamping : public ::testing::Test {
 protected:
  // The fatal assertion keeps the test body from running without GDI+.
  void SetUp() override { ASSERT_TRUE(frame::start_gdiplus(&token_)); }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  void jpeg(const std::string& name, int w = 400, int h = 200) {
    program_test::write_image(dir_.path(name), w, h, [](int, int) { return kNavy; }, u"image/jpeg");
  }
  // The notice drawn on a dark w x h picture at `dpi`.
  Picture stamp(int w, int h, float dpi) {
    Gdiplus::Bitmap bitmap(w, h, PixelFormat24bppRGB);
    // This has to come before stamp_picture, whose Graphics converts the font's points to pixels
    // at the bitmap's resolution.
    bitmap.SetResolution(dpi, dpi);
    {
      // The inner block ends this Graphics before stamp_picture opens its own on the same bitmap.
      Gdiplus::Graphics g(&bitmap);
      Gdiplus::SolidBrush navy{Gdiplus::Color(0xFF000000u | kNavy)};
      g.FillRectangle(&navy, 0, 0, w, h);
    }
    // Font and brush are built as in stamp_folder, so the measurements hold for real runs.
    const Gdiplus::Font font(stamper::kFontFamily, stamper::kFontPoints, Gdiplus::FontStyleBold, Gdiplus::UnitPoint);
    const Gdiplus::SolidBrush brush{Gdiplus::Color(stamper::kNoticeColour)};
    EXPECT_TRUE(stamper::stamp_picture(&bitmap, font, brush));
    return pixels_of(bitmap);
  }
  static std::string bytes(const std::string& file) {
    std::ifstream f(file, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
  }
  ULONG_PTR token_ = 0;
  TempDir dir_;
};

TEST_F(Stamping, EveryJpegGoesIntoVystupUnderItsNameAndTheSourcesStay) {
  jpeg("a.jpg");
  jpeg("B.JPG");
  jpeg("c.jpg", 120, 90);
  program_test::write_image(dir_.path("d.png"), 50, 50, [](int, int) { return kNavy; });
  // The name matches the search but decoding fails, so the file is skipped without output and the
  // result is still Done.
  std::ofstream(dir_.path("rozbity.jpg")) << "not a picture";
  const std::string before = bytes(dir_.path("a.jpg"));
  const auto time_before = fs::last_write_time(dir_.path("a.jpg"));

  ASSERT_EQ(stamper::stamp_folder(wide(dir_.path("")).c_str() ), stamper::RunResult::Done);
  std::vector<std::string> out;
  for (const auto& e : fs::directory_iterator(dir_.path("Vystup"))) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  // The sort is by character code, which puts the upper-case name first.
  EXPECT_EQ(out, (std::vector<std::string>{"B.JPG", "a.jpg", "c.jpg"}));
  EXPECT_EQ(bytes(dir_.path("a.jpg")), before);
  EXPECT_EQ(fs::last_write_time(dir_.path("a.jpg")), time_before);

  Picture result;
  ASSERT_TRUE(program_test::decode_image(dir_.path("Vystup/a.jpg"), &result));
  EXPECT_EQ(result.width, 400);
  const Extent e = stamped_extent(result);
  EXPECT_GT(e.rows, 10);
  EXPECT_NEAR((e.top + e.bottom) / 2.0, 100, 6);  // centred both ways
  EXPECT_NEAR((e.left + e.right) / 2.0, 200, 6);
  EXPECT_FALSE(stamped(result.pixel(5, 5)));

  // A second run overwrites the output and does not search the output folder.
  ASSERT_EQ(stamper::stamp_folder(wide(dir_.path("")).c_str()), stamper::RunResult::Done);
  EXPECT_FALSE(fs::exists(dir_.path("Vystup/Vystup")));
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_.path("Vystup")), fs::directory_iterator()), 3);
}

TEST_F(Stamping, RunsThatStopEarly) {
  EXPECT_EQ(stamper::stamp_folder(wide(dir_.path("nic")).c_str()), stamper::RunResult::NoFolder);
  EXPECT_FALSE(fs::exists(dir_.path("nic/Vystup")));

  // A file passes the existence test, then its subfolder cannot be made.
  std::ofstream(dir_.path("soubor.jpg")) << "x";
  EXPECT_EQ(stamper::stamp_folder(wide(dir_.path("soubor.jpg")).c_str()), stamper::RunResult::CannotCreateOutput);

  // Only PNG pictures: the output folder is made and stays empty.
  fs::create_directory(dir_.path("png"));
  program_test::write_image(dir_.path("png/a.png"), 20, 20, [](int, int) { return kNavy; });
  EXPECT_EQ(stamper::stamp_folder(wide(dir_.path("png")).c_str()), stamper::RunResult::NoPictures);
  EXPECT_TRUE(fs::is_directory(dir_.path("png/Vystup")));
  EXPECT_TRUE(fs::is_empty(dir_.path("png/Vystup")));
}

// Whatever stands in the way of one output, the others are still written
// and the run says that not everything was saved.
TEST_F(Stamping, PicturesThatCannotBeWrittenMakeTheRunAFailureAfterTheRest) {
  // Each obstruction is set up after the pictures and before the run. The first blocks only a.jpg,
  // the second blocks both outputs.
  const struct {
    const char* name;
    std::function<void(const std::string&)> obstruct;  // given the folder
  } cases[] = {
      {"a folder named like an output", [](const std::string& f) { fs::create_directories(f + "/Vystup/a.jpg"); }},
      {"Vystup a file", [](const std::string& f) { std::ofstream(f + "/Vystup") << "x"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string folder = dir_.path(c.name);
    fs::create_directory(folder);
    for (const char* name : {"a.jpg", "b.jpg"})
      program_test::write_image(folder + "/" + name, 40, 20, [](int, int) { return kNavy; }, u"image/jpeg");
    c.obstruct(folder);
    EXPECT_EQ(stamper::stamp_folder(wide(folder).c_str()), stamper::RunResult::SomeNotSaved);
    // One check fits both cases: with a real output folder b.jpg must exist, and with a file in
    // its place neither side can be true.
    EXPECT_EQ(fs::is_directory(folder + "/Vystup"), fs::exists(folder + "/Vystup/b.jpg"));
  }
  EXPECT_TRUE(fs::is_regular_file(dir_.path("a folder named like an output/Vystup/b.jpg")));
}

// 26 points are 26 pixels at 72 dpi and about 108 at 300 dpi: the letters
// grow with the resolution in proportion.
TEST_F(Stamping, TheNoticeSizeFollowsThePictureResolution) {
  // At 2400 pixels the notice stays on one line even at 300 dpi; a wrap would add to the height
  // and spoil the ratio.
  const Extent at72 = stamped_extent(stamp(2400, 400, 72));
  const Extent at300 = stamped_extent(stamp(2400, 400, 300));
  EXPECT_GT(at72.height(), 14);
  EXPECT_LT(at72.height(), 30);
  // The ideal ratio is 300 / 72, about 4.17; the limits leave room for rounding to whole pixels.
  // The cast avoids integer division.
  const double ratio = double(at300.height()) / at72.height();
  EXPECT_GT(ratio, 3.6) << at72.height() << " " << at300.height();
  EXPECT_LT(ratio, 4.8) << at72.height() << " " << at300.height();
  EXPECT_NEAR((at300.top + at300.bottom) / 2.0, 200, 6);
}

TEST_F(Stamping, ANarrowPictureWrapsTheNoticeOntoCentredLines) {
  // Both pictures have the same resolution and so the same letter size, which leaves the width as
  // the only cause of extra height.
  const Extent line = stamped_extent(stamp(2400, 400, 72));
  const Extent wrapped = stamped_extent(stamp(140, 400, 72));
  EXPECT_GT(wrapped.height(), 2 * line.height());
  EXPECT_LE(wrapped.right - wrapped.left, 140);
  EXPECT_NEAR((wrapped.top + wrapped.bottom) / 2.0, 200, 10);
  EXPECT_NEAR((wrapped.left + wrapped.right) / 2.0, 70, 10);
}

}  // namespace
