// Pixel memory: big buffers handed out again after a free, their pages
// brought in beside a writer, and the scan for translucent pixels.
#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

#include "codecs/codec.h"

namespace {

using platform::codecs::all_opaque;

// One translucent pixel anywhere, around the scan's blocks and its tail, is found.
TEST(PixelMemory, OneTranslucentPixelIsFoundWhereverItIs) {
  const size_t n = 256 * 3 + 7;
  std::vector<uint8_t> px(n * 4, 255);
  EXPECT_TRUE(all_opaque(px.data(), n));
  for (size_t at : {size_t(0), size_t(1), size_t(255), size_t(256), size_t(511), size_t(767), size_t(768), n - 1}) {
    SCOPED_TRACE(at);
    px[at * 4 + 3] = 254;
    EXPECT_FALSE(all_opaque(px.data(), n));
    px[at * 4 + 3] = 255;
    // Colour bytes are not alpha.
    px[at * 4 + 1] = 0;
    EXPECT_TRUE(all_opaque(px.data(), n));
    px[at * 4 + 1] = 255;
  }
  EXPECT_TRUE(all_opaque(px.data(), 0));

  // A picture big enough to be read in parts: one pixel at either end of each.
  const size_t big = (size_t(9) << 20) + 3;
  std::vector<uint8_t> many(big * 4, 255);
  EXPECT_TRUE(all_opaque(many.data(), big));
  for (size_t part = 1; part <= 4; ++part)
    for (size_t at : {big * part / 4 - 1, std::min(big * part / 4, big - 1), big * (part - 1) / 4}) {
      SCOPED_TRACE(at);
      many[at * 4 + 3] = 0;
      EXPECT_FALSE(all_opaque(many.data(), big));
      many[at * 4 + 3] = 255;
    }
}

// A big buffer freed is handed out again for one of about its size; pixels
// asked for cleared are cleared all the same.
TEST(PixelMemory, AReusedBufferIsClearedWhenAskedFor) {
  const int w = 1500, h = 1000;  // 6 MB: mapped
  auto first = platform::codecs::allocate_pixels(w, h, false);
  ASSERT_TRUE(first);
  std::memset(first.get(), 0xAB, size_t(w) * h * 4);
  const uint8_t* where = first.get();
  first.reset();
  bool fresh = true;
  auto again = platform::codecs::allocate_bytes(size_t(w) * h * 4, &fresh);
  ASSERT_TRUE(again);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(again.get(), where);
  again.reset();
  auto cleared = platform::codecs::allocate_pixels(w, h, true);
  ASSERT_TRUE(cleared);
  const uint8_t* p = cleared.get();
  size_t nonzero = 0;
  for (size_t i = 0; i < size_t(w) * h * 4; ++i) nonzero += p[i] != 0;
  EXPECT_EQ(nonzero, 0u);
  cleared.reset();
  platform::codecs::release_spare_pixels();
  // A picture and its reduced copy freed together are both kept for the next.
  auto picture = platform::codecs::allocate_bytes(size_t(16) << 20);
  auto reduced = platform::codecs::allocate_bytes(size_t(4) << 20);
  const uint8_t* picture_at = picture.get();
  const uint8_t* reduced_at = reduced.get();
  picture.reset();
  reduced.reset();
  auto next_reduced = platform::codecs::allocate_bytes(size_t(4) << 20, &fresh);
  EXPECT_FALSE(fresh);
  auto next_picture = platform::codecs::allocate_bytes(size_t(16) << 20, &fresh);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(next_picture.get(), picture_at);
  EXPECT_EQ(next_reduced.get(), reduced_at);
  next_picture.reset();
  next_reduced.reset();
  platform::codecs::release_spare_pixels();
  // Far smaller requests do not take a big buffer.
  auto big = platform::codecs::allocate_bytes(size_t(32) << 20);
  where = big.get();
  big.reset();
  auto small = platform::codecs::allocate_bytes(size_t(6) << 20, &fresh);
  EXPECT_TRUE(fresh);
  EXPECT_NE(small.get(), where);
  small.reset();
  platform::codecs::release_spare_pixels();
}

// A picture decoded for a screen hands its pixel memory on when it goes: the
// next one of its size (a slideshow's next slide) takes it with its pages
// in, instead of a fresh mapping to fault in and one given back.
TEST(PixelMemory, AScreenDecodeLeavesItsPixelsToTheNext) {
  platform::codecs::release_spare_pixels();
  const int w = 3200, h = 2000;
  std::vector<uint8_t> bgra(size_t(w) * h * 4, 0x80);
  platform::codecs::PixelView view;
  view.width = w;
  view.height = h;
  view.bgra = bgra.data();
  std::vector<uint8_t> file;
  ASSERT_EQ(platform::codecs::jpeg::encode(view, platform::codecs::EncodeOptions{}, file), Gdiplus::Ok);
  const platform::codecs::Reduction screen{1600, 1000};
  const uint8_t* where = nullptr;
  size_t bytes = 0;
  for (int slide = 0; slide < 2; ++slide) {
    SCOPED_TRACE(slide);
    platform::codecs::Decoded d;
    ASSERT_EQ(platform::codecs::jpeg::decode_reduced(file, screen, d), Gdiplus::Ok);
    ASSERT_EQ(d.width, 1600);  // half the picture on each side: 6.4 MB
    ASSERT_EQ(d.full_width, w);
    EXPECT_EQ(d.pixels[4 * (size_t(d.width) * d.height - 1)], 0x80);
    if (slide == 1) EXPECT_EQ(d.pixels.get(), where) << "a new buffer for the next slide";
    where = d.pixels.get();
    bytes = size_t(d.width) * d.height * 4;
  }
  // Freed, it is there for any big buffer of about its size.
  bool fresh = true;
  auto next = platform::codecs::allocate_bytes(bytes, &fresh);
  EXPECT_FALSE(fresh);
  EXPECT_EQ(next.get(), where);
  next.reset();
  platform::codecs::release_spare_pixels();
}

size_t resident_pages(const uint8_t* p, size_t n) {
  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> in((n + page - 1) / page);
  if (mincore(const_cast<uint8_t*>(p), n, in.data()) != 0) return 0;
  return size_t(std::count_if(in.begin(), in.end(), [](unsigned char c) { return c & 1; }));
}

// Pages brought in beside a writer: all of them, by the threads sharing the
// chunks (the last one short), and not a byte of what was written changes.
TEST(PixelMemory, PopulatingBringsInEveryPageAndChangesNoByte) {
  platform::codecs::release_spare_pixels();
  const int w = 1700, h = 1000;  // 6.8 MB: three whole chunks and a short one
  const size_t n = size_t(w) * h * 4;
  bool fresh = false;
  auto px = platform::codecs::allocate_pixels_unfaulted(w, h, &fresh);
  ASSERT_TRUE(px);
  ASSERT_TRUE(fresh);
  ASSERT_GT(px.get_deleter().mapped, 0u);
  EXPECT_EQ(resident_pages(px.get(), n), 0u) << "brought in already";

  const size_t written = n / 3 + 101;
  for (size_t i = 0; i < written; ++i) px[i] = uint8_t(i * 7 + 1);
  std::atomic<size_t> taken{0};
  std::thread other([&] { platform::codecs::populate_from_end(px.get(), n, taken); });
  platform::codecs::populate_from_end(px.get(), n, taken);
  other.join();

  const size_t page = size_t(sysconf(_SC_PAGESIZE));
  EXPECT_EQ(resident_pages(px.get(), n), (n + page - 1) / page);
  size_t wrong = 0;
  for (size_t i = 0; i < n; ++i) wrong += px[i] != (i < written ? uint8_t(i * 7 + 1) : 0);
  EXPECT_EQ(wrong, 0u);
  px.reset();
  platform::codecs::release_spare_pixels();
}

}  // namespace
