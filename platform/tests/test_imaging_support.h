// Helpers of the imaging tests: a session, a scratch folder, synthetic images.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <platform/gdiplus.h>
#include <platform/utf.h>

#include "codecs/codec.h"

namespace imaging_test {

// A GDI+ session and a fresh folder per test.
class ImagingTest : public ::testing::Test {
 protected:
  // A failed ASSERT here skips the test body, but TearDown still runs.
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
    // mkdtemp replaces the six X in place, so it needs a writable string; afterwards tmpl holds
    // the name of the folder it made.
    std::string tmpl = (std::filesystem::temp_directory_path() / "imaging_XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
  }
  // Shutdown comes first because the leak count belongs to the last one. A test must therefore
  // dispose each of its images before it ends.
  void TearDown() override {
    Gdiplus::GdiplusShutdown(token_);
    EXPECT_EQ(platform::gdiplus_leaked_at_last_shutdown(), 0u) << "objects leaked by the test";
    // With an error code, a failed clean-up does not throw out of the fixture.
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::u16string path(const std::string& name) const { return platform::to_utf16((dir_ / name).string()); }
  std::string path8(const std::string& name) const { return (dir_ / name).string(); }
  void write_file(const std::string& name, const std::vector<uint8_t>& bytes) const {
    std::ofstream f(dir_ / name, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  // A missing file gives an empty vector, not an error.
  std::vector<uint8_t> read_file(const std::string& name) const {
    std::ifstream f(dir_ / name, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
  }

  ULONG_PTR token_ = 0;
  std::filesystem::path dir_;
};

// A w x h gradient in canonical BGRA; alpha ramps when with_alpha.
inline std::vector<uint8_t> gradient(int w, int h, bool with_alpha) {
  std::vector<uint8_t> px(size_t(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(size_t(y) * w + x) * 4];
      // Dividing by w - 1 lets the last column reach 255: w = 5 gives 0, 63, 127, 191, 255. A
      // single column divides by 1 instead of 0.
      p[0] = uint8_t(x * 255 / (w > 1 ? w - 1 : 1));
      p[1] = uint8_t(y * 255 / (h > 1 ? h - 1 : 1));
      // x + y ends at w + h - 2, so this channel stays below 255; 4 x 4 peaks at 6 * 255 / 8 =
      // 191.
      p[2] = uint8_t((x + y) * 255 / (w + h));
      // Falls from 255 at the left to 55 at the right. A single column stays at 255, so it is
      // opaque even with with_alpha.
      p[3] = with_alpha ? uint8_t(255 - (x * 200 / (w > 1 ? w - 1 : 1))) : 255;
    }
  return px;
}

// px must hold w * h * 4 bytes; the view only points at them. A failed encode is recorded as a
// test failure and out is returned as it stands.
inline std::vector<uint8_t> encode(const platform::codecs::Codec& codec, int w, int h, const std::vector<uint8_t>& px,
                                   Gdiplus::PixelFormat format, int quality = 90) {
  platform::codecs::PixelView v;
  v.width = w;
  v.height = h;
  v.bgra = px.data();
  // Taken from the pixels, not from the format, so an alpha format with solid pixels counts as
  // opaque.
  v.opaque = platform::codecs::all_opaque(px.data(), size_t(w) * h);
  v.format = format;
  platform::codecs::EncodeOptions o;
  o.quality = quality;
  std::vector<uint8_t> out;
  EXPECT_EQ(codec.encode(v, o, out), Gdiplus::Ok);
  return out;
}

// The description must match exactly. An unknown one ends the whole test program, since a
// reference cannot say "not found".
inline const platform::codecs::Codec& codec_named(const char16_t* description) {
  for (const auto& c : platform::codecs::codec_table())
    if (std::u16string_view(c.description) == description) return c;
  std::abort();
}

}  // namespace imaging_test

namespace imaging_test {

// The encoder of a MIME type from the platform's list.
inline CLSID encoder_for(const char16_t* mime) {
  // The size is in bytes and covers the strings behind the structs too. MimeType points into
  // block, so block must live through the search; the Clsid is returned by value.
  UINT n = 0, size = 0;
  ::GdipGetImageEncodersSize(&n, &size);
  std::vector<uint8_t> block(size);
  auto* list = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
  ::GdipGetImageEncoders(n, size, list);
  for (UINT i = 0; i < n; ++i)
    if (std::u16string_view(reinterpret_cast<const char16_t*>(list[i].MimeType)) == mime) return list[i].Clsid;
  ADD_FAILURE() << "no encoder";
  return CLSID{};
}

// A new bitmap of that format holding the pixels (canonical BGRA).
inline GpBitmap* bitmap_with(int w, int h, Gdiplus::PixelFormat format, const std::vector<uint8_t>& px) {
  // The caller owns the bitmap and has to dispose it before the session is shut down.
  GpBitmap* b = nullptr;
  EXPECT_EQ(::GdipCreateBitmapFromScan0(w, h, 0, format, nullptr, &b), Gdiplus::Ok);
  Gdiplus::BitmapData d{};
  Gdiplus::Rect r(0, 0, w, h);
  EXPECT_EQ(::GdipBitmapLockBits(b, &r, Gdiplus::ImageLockModeWrite, PixelFormat32bppARGB, &d), Gdiplus::Ok);
  // Rows are copied one by one because Stride may differ from w * 4. The unlock then converts them
  // to the bitmap's own format.
  for (int y = 0; y < h; ++y)
    std::memcpy(static_cast<uint8_t*>(d.Scan0) + y * d.Stride, px.data() + size_t(y) * w * 4, size_t(w) * 4);
  EXPECT_EQ(::GdipBitmapUnlockBits(b, &d), Gdiplus::Ok);
  return b;
}

// The canonical pixels of a bitmap, read through a 32-bit lock.
inline std::vector<uint8_t> pixels_of(GpBitmap* b) {
  UINT w = 0, h = 0;
  ::GdipGetImageWidth(reinterpret_cast<GpImage*>(b), &w);
  ::GdipGetImageHeight(reinterpret_cast<GpImage*>(b), &h);
  Gdiplus::BitmapData d{};
  Gdiplus::Rect r(0, 0, INT(w), INT(h));
  std::vector<uint8_t> px(size_t(w) * h * 4);
  // A failed lock gives an empty vector, which cannot equal the pixels of a real image.
  if (::GdipBitmapLockBits(b, &r, Gdiplus::ImageLockModeRead, PixelFormat32bppARGB, &d) != Gdiplus::Ok) return {};
  for (UINT y = 0; y < h; ++y)
    std::memcpy(px.data() + size_t(y) * w * 4, static_cast<uint8_t*>(d.Scan0) + y * d.Stride, size_t(w) * 4);
  ::GdipBitmapUnlockBits(b, &d);
  return px;
}

inline GpImage* img(GpBitmap* b) { return reinterpret_cast<GpImage*>(b); }

// The pixel format and the raw (file) format a bitmap reports.
inline void expect_formats(GpBitmap* b, Gdiplus::PixelFormat format, const GUID& raw) {
  // Starts at 0 so that a failed query shows up as a mismatch below.
  Gdiplus::PixelFormat got = 0;
  ::GdipGetImagePixelFormat(img(b), &got);
  EXPECT_EQ(got, format);
  GUID got_raw{};
  ::GdipGetImageRawFormat(img(b), &got_raw);
  EXPECT_TRUE(got_raw == raw);
}

}  // namespace imaging_test
