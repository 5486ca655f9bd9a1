// Editing an image's pixels in place through one lock of the whole image.
#include <gtest/gtest.h>

#include "frame/pixels.h"
#include "gdiplus_session.h"

namespace {

using Pixels = frame_test::GdiplusSession;

// An edit asked for in 24 bits on a 32-bit image must reach the image itself, so the colour is
// read back through GetPixel afterwards.
TEST_F(Pixels, TheEditSeesEveryPixelInTheFormatAskedForAndItsWritesStay) {
  Gdiplus::Bitmap image(3, 2, PixelFormat32bppARGB);
  image.SetPixel(2, 1, Gdiplus::Color(0xFF102030));
  UINT width = 0, height = 0;
  const bool edited = frame::edit_pixels(image, PixelFormat24bppRGB, [&](Gdiplus::BitmapData& data) {
    width = data.Width;
    height = data.Height;
    EXPECT_EQ(data.PixelFormat, PixelFormat24bppRGB);
    // One Stride moves to row 1 and 2 * 3 skips two 3-byte pixels, which gives pixel (2, 1), the
    // one set above.
    BYTE* last = static_cast<BYTE*>(data.Scan0) + data.Stride + 2 * 3;  // blue, green, red
    EXPECT_EQ(last[0], 0x30);
    EXPECT_EQ(last[2], 0x10);
    // Only blue changes, from 0x30 to 0xFF. The 24-bit view has no alpha byte, yet the pixel must
    // still read back with alpha 0xFF.
    last[0] = 0xFF;
  });
  EXPECT_TRUE(edited);
  EXPECT_EQ(width, 3u);
  EXPECT_EQ(height, 2u);
  Gdiplus::Color c;
  image.GetPixel(2, 1, &c);
  EXPECT_EQ(c.GetValue(), 0xFF1020FFu);
}

TEST_F(Pixels, ARefusedLockRunsNoEdit) {
  Gdiplus::Bitmap image(2, 2, PixelFormat32bppARGB);
  const Gdiplus::Rect all(0, 0, 2, 2);
  Gdiplus::BitmapData held{};
  // GDI+ refuses a second lock on a locked bitmap, so holding this one makes the lock inside
  // edit_pixels fail.
  ASSERT_EQ(image.LockBits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &held), Gdiplus::Ok);
  bool called = false;
  EXPECT_FALSE(frame::edit_pixels(image, PixelFormat32bppARGB, [&](Gdiplus::BitmapData&) { called = true; }));
  EXPECT_FALSE(called);
  image.UnlockBits(&held);
  // Unlocked again, so the next edit gets through.
  EXPECT_TRUE(frame::edit_pixels(image, PixelFormat32bppARGB, [&](Gdiplus::BitmapData&) { called = true; }));
  EXPECT_TRUE(called);
}

}  // namespace
