/*
 * Checks how a GDI+ session starts and ends: which start arguments are refused, and how shutdown
 * counts the images still alive. One of two bitmaps is disposed before shutdown and the other
 * after it, so the count reads 1, and then 0 after a session that made nothing.
 */
#include <gtest/gtest.h>

#include <platform/gdiplus.h>

using namespace Gdiplus;

TEST(ImagingSession, StartsVersionOneOnly) {
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  input.GdiplusVersion = 2;
  EXPECT_EQ(GdiplusStartup(&token, &input, nullptr), UnsupportedGdiplusVersion);
  input.GdiplusVersion = 1;
  EXPECT_EQ(GdiplusStartup(nullptr, &input, nullptr), InvalidParameter);
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  EXPECT_NE(token, 0u);
  // Pairs with the one start that succeeded; the two refused ones need no shutdown.
  GdiplusShutdown(token);
}

TEST(ImagingSession, CountsObjectsAliveAtShutdown) {
  ULONG_PTR token = 0;
  GdiplusStartupInput input;
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  GpBitmap* kept = nullptr;
  GpBitmap* released = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat32bppARGB, nullptr, &kept), Ok);
  ASSERT_EQ(GdipCreateBitmapFromScan0(4, 4, 0, PixelFormat24bppRGB, nullptr, &released), Ok);
  EXPECT_EQ(GdipDisposeImage(reinterpret_cast<GpImage*>(released)), Ok);
  GdiplusShutdown(token);
  EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 1u);

  // An image that outlives its session can still be disposed, once.
  EXPECT_EQ(GdipDisposeImage(reinterpret_cast<GpImage*>(kept)), Ok);
  // A pointer already released is refused, not used.
  EXPECT_EQ(GdipDisposeImage(reinterpret_cast<GpImage*>(kept)), InvalidParameter);
  ASSERT_EQ(GdiplusStartup(&token, &input, nullptr), Ok);
  GdiplusShutdown(token);
  EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 0u);
}
