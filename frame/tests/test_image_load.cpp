// Decoding the shown image: what a good file, a bad one and a missing one
// leave behind.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <platform/strings.h>
#include <platform/utf.h>

#include <platform/user.h>

#include "frame/encoder_lookup.h"
#include "frame/image_load.h"
#include "gdiplus/bitmap.h"
#include "gdiplus_session.h"

namespace {

namespace fs = std::filesystem;

class ImageLoad : public frame_test::GdiplusSession {
 protected:
  void SetUp() override {
    GdiplusSession::SetUp();
    std::string pattern = (fs::temp_directory_path() / "frame_load_XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    png_ = platform::to_utf16((dir_ / "three_by_two.png").string());
    Gdiplus::Bitmap picture(3, 2, PixelFormat32bppARGB);
    CLSID encoder;
    ASSERT_GE(frame::find_encoder_by_mime(u"image/png", &encoder), 0);
    ASSERT_EQ(picture.Save(png_.c_str(), &encoder, nullptr), Gdiplus::Ok);
    std::ofstream(dir_ / "garbage.png") << "not a picture";
    garbage_ = platform::to_utf16((dir_ / "garbage.png").string());
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
    GdiplusSession::TearDown();
  }
  fs::path dir_;
  std::u16string png_, garbage_;
};

TEST_F(ImageLoad, DecodesAFileOrGivesNothing) {
  auto image = frame::decode_image(png_.c_str());
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetWidth(), 3u);
  EXPECT_EQ(image->GetHeight(), 2u);
  EXPECT_FALSE(frame::decode_image(garbage_.c_str()));
  EXPECT_FALSE(frame::decode_image(u"/nonexistent/picture.png"));
}

TEST_F(ImageLoad, LoadReplacesTheImageAndRemembersOnlyAGoodPath) {
  std::unique_ptr<Gdiplus::Bitmap> current;
  WCHAR path[MAX_PATH] = u"earlier.png";
  EXPECT_TRUE(frame::load_image(nullptr, png_.c_str(), current, path));
  ASSERT_TRUE(current);
  EXPECT_EQ(current->GetWidth(), 3u);
  EXPECT_EQ(std::u16string(path), png_);

  // A failure releases the old image and leaves the path as it was.
  EXPECT_FALSE(frame::load_image(nullptr, garbage_.c_str(), current, path));
  EXPECT_FALSE(current);
  EXPECT_EQ(std::u16string(path), png_);

  // The path buffer itself may be the name to load.
  lstrcpynW(path, png_.c_str(), MAX_PATH);
  EXPECT_TRUE(frame::load_image(nullptr, path, current, path));
  EXPECT_TRUE(current);
}

// A program that only shows its picture gets it no larger than the screen
// needs; the others get the full pixels. Both report the picture's size.
TEST_F(ImageLoad, APictureToShowIsDecodedAtTheScreensSize) {
  const int w = 2 * GetSystemMetrics(SM_CXVIRTUALSCREEN) + 8, h = 2 * GetSystemMetrics(SM_CYVIRTUALSCREEN) + 8;
  const std::u16string jpg = platform::to_utf16((dir_ / "big.jpg").string());
  {
    Gdiplus::Bitmap picture(w, h, PixelFormat24bppRGB);
    CLSID encoder;
    ASSERT_GE(frame::find_encoder_by_mime(u"image/jpeg", &encoder), 0);
    ASSERT_EQ(picture.Save(jpg.c_str(), &encoder, nullptr), Gdiplus::Ok);
  }
  for (bool to_show : {false, true}) {
    SCOPED_TRACE(to_show ? "to show" : "to edit");
    std::unique_ptr<Gdiplus::Bitmap> current;
    WCHAR path[MAX_PATH] = u"";
    auto load = to_show ? frame::load_image_to_show : frame::load_image;
    ASSERT_TRUE(load(nullptr, jpg.c_str(), current, path));
    EXPECT_EQ(current->GetWidth(), UINT(w));
    EXPECT_EQ(current->GetHeight(), UINT(h));
    auto* b = reinterpret_cast<GpBitmap*>(current->native());
    EXPECT_EQ(b->screen != nullptr, to_show);
    EXPECT_EQ(b->pixels == nullptr, to_show);
    EXPECT_FALSE(load(nullptr, garbage_.c_str(), current, path));
    EXPECT_FALSE(current);
  }
}

}  // namespace
