// Truncated, corrupt and oversized files of every format: a failure status
// and no pixels, never a crash.
#include "test_imaging_support.h"

#include <algorithm>

using namespace Gdiplus;
using namespace imaging_test;
namespace codecs = platform::codecs;

namespace {

std::vector<uint8_t> sample(const codecs::Codec& c) {
  return encode(c, 40, 30, gradient(40, 30, c.format == ImageFormatPNG), PixelFormat24bppRGB);
}

TEST(CodecsHostile, TruncatedFilesOfEveryFormatFail) {
  for (const auto& c : codecs::codec_table()) {
    if (!c.encode) continue;
    SCOPED_TRACE(platform::to_utf8(c.description));
    auto file = sample(c);
    codecs::Decoded whole;
    ASSERT_EQ(codecs::decode_image(file, whole), Ok);
    for (size_t cut : {size_t(0), size_t(1), size_t(7), file.size() / 4, file.size() / 2, file.size() * 3 / 4}) {
      codecs::Decoded d;
      std::vector<uint8_t> part(file.begin(), file.begin() + ptrdiff_t(cut));
      EXPECT_NE(codecs::decode_image(part, d), Ok) << "cut at " << cut;
      EXPECT_EQ(d.pixels, nullptr);
    }
  }
}

// Big enough that the fresh pages come in beside the decoder: the same
// pixels as a decode into reused pages, and the file cut short still fails.
TEST(CodecsHostile, BigJpegDecodesAlikeIntoFreshOrReusedPagesAndFailsCutShort) {
  const int w = 2200, h = 2000;  // 17.6 MB of pixels
  const auto file = encode(codec_named(u"JPEG"), w, h, gradient(w, h, false), PixelFormat24bppRGB);
  const size_t n = size_t(w) * h * 4;
  codecs::release_spare_pixels();
  std::vector<uint8_t> first;
  {
    codecs::Decoded fresh;
    ASSERT_EQ(codecs::decode_image(file, fresh), Ok);
    first.assign(fresh.pixels.get(), fresh.pixels.get() + n);
  }
  codecs::Decoded reused;
  ASSERT_EQ(codecs::decode_image(file, reused), Ok);
  EXPECT_TRUE(std::equal(first.begin(), first.end(), reused.pixels.get()));
  reused = codecs::Decoded{};
  codecs::release_spare_pixels();
  const std::vector<uint8_t> half(file.begin(), file.begin() + ptrdiff_t(file.size() / 2));
  codecs::Decoded cut;
  EXPECT_NE(codecs::decode_image(half, cut), Ok);
  EXPECT_EQ(cut.pixels, nullptr);
  codecs::release_spare_pixels();
}

TEST(CodecsHostile, CorruptBytesNeverCrash) {
  uint32_t seed = 12345;
  auto next = [&] { return seed = seed * 1664525u + 1013904223u; };
  for (const auto& c : codecs::codec_table()) {
    if (!c.encode) continue;
    auto file = sample(c);
    for (int round = 0; round < 200; ++round) {
      auto bad = file;
      for (int k = 0; k < 1 + round % 8; ++k) bad[next() % bad.size()] ^= uint8_t(1 + next() % 255);
      codecs::Decoded d;
      if (codecs::decode_image(bad, d) == Ok) {
        ASSERT_NE(d.pixels, nullptr);
        EXPECT_GT(d.width, 0);
      } else {
        EXPECT_EQ(d.pixels, nullptr);
      }
    }
  }
}

void put_le16(std::vector<uint8_t>& f, size_t at, uint16_t v) { f[at] = uint8_t(v), f[at + 1] = uint8_t(v >> 8); }
void put_le32(std::vector<uint8_t>& f, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) f[at + i] = uint8_t(v >> (8 * i));
}

// Headers that claim 900 megapixels or more are refused before any
// allocation, whatever the format.
TEST(CodecsHostile, OversizedHeadersAreOutOfMemory) {
  {
    auto bmp = sample(codec_named(u"BMP"));
    put_le32(bmp, 18, 30000);  // width
    put_le32(bmp, 22, 30000);  // height
    codecs::Decoded d;
    EXPECT_EQ(codecs::decode_image(bmp, d), OutOfMemory);
  }
  {
    auto gif = sample(codec_named(u"GIF"));
    put_le16(gif, 6, 65000);  // logical screen
    put_le16(gif, 8, 65000);
    codecs::Decoded d;
    EXPECT_EQ(codecs::decode_image(gif, d), OutOfMemory);
  }
  {
    auto jpg = sample(codec_named(u"JPEG"));
    for (size_t i = 2; i + 9 < jpg.size(); ++i)
      if (jpg[i] == 0xFF && jpg[i + 1] == 0xC0) {  // frame header: height, width big-endian
        jpg[i + 5] = 0xFD, jpg[i + 6] = 0xE8, jpg[i + 7] = 0xFD, jpg[i + 8] = 0xE8;
        break;
      }
    codecs::Decoded d;
    EXPECT_EQ(codecs::decode_image(jpg, d), OutOfMemory);
  }
}

TEST(CodecsHostile, BmpRowsBeyondTheFileFail) {
  auto bmp = sample(codec_named(u"BMP"));
  put_le32(bmp, 10, uint32_t(bmp.size() - 10));  // pixel data offset near the end
  codecs::Decoded d;
  EXPECT_EQ(codecs::decode_image(bmp, d), GenericError);
}

}  // namespace
