/*
 * Checks the path from a GDI+ image to its list rows, with real property items instead of
 * hand-built blocks. The fixture starts GDI+ and creates a small bitmap; set() attaches items to
 * it, and list_rows reads them back, either directly or after a round trip through a JPEG file.
 * Each bitmap has to be disposed of before GDI+ shuts down.
 */
#include <gtest/gtest.h>
#include <platform/gdiplus.h>
#include <platform/utf.h>

#include <cstdio>
#include <filesystem>
#include <vector>

#include "metaview/tags/list_rows.h"

using namespace Gdiplus;

namespace {
std::string show(const std::vector<metaview::TagRow>& rows) {
  std::string s;
  for (auto& r : rows) s += "[" + platform::to_utf8(r.label.str()) + "|" + platform::to_utf8(r.value.str()) + "]";
  return s;
}

// A GpBitmap is a GpImage; the flat types keep them apart.
GpImage* img(GpBitmap* b) { return reinterpret_cast<GpImage*>(b); }

// Low byte first, as the items hold their numbers; a rational is two such values, numerator before
// denominator.
std::vector<uint8_t> le32(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> v;
  for (uint32_t x : values)
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
  return v;
}

CLSID jpeg_encoder() {
  UINT count = 0, size = 0;
  GdipGetImageEncodersSize(&count, &size);
  // Sized by the byte total, not by count times the structure, because the strings the codec
  // entries point to lie in the same block. The CLSID is returned by value and so outlives it.
  std::vector<uint8_t> block(size);
  auto* codecs = reinterpret_cast<ImageCodecInfo*>(block.data());
  GdipGetImageEncoders(count, size, codecs);
  for (UINT i = 0; i < count; ++i)
    if (std::u16string(codecs[i].MimeType) == u"image/jpeg") return codecs[i].Clsid;
  ADD_FAILURE() << "no JPEG encoder";
  return CLSID{};
}

class ListRows : public ::testing::Test {
 protected:
  void SetUp() override {
    GdiplusStartupInput input;
    ASSERT_EQ(GdiplusStartup(&token_, &input, nullptr), Ok);
    ASSERT_EQ(GdipCreateBitmapFromScan0(8, 6, 0, PixelFormat24bppRGB, nullptr, &bitmap_), Ok);
  }
  void TearDown() override {
    // Null if SetUp stopped early, since TearDown runs even then.
    if (bitmap_) GdipDisposeImage(img(bitmap_));
    GdiplusShutdown(token_);
  }
  void set(PROPID id, WORD type, std::vector<uint8_t> value) {
    PropertyItem item{id, ULONG(value.size()), type, value.data()};
    // A failed assertion here leaves only this helper; the calling test goes on.
    ASSERT_EQ(GdipSetPropertyItem(img(bitmap_), &item), Ok);
  }
  ULONG_PTR token_ = 0;
  GpBitmap* bitmap_ = nullptr;
};
}  // namespace

TEST_F(ListRows, NoItemsNoRows) {
  EXPECT_TRUE(metaview::list_rows(img(bitmap_)).empty());
  EXPECT_TRUE(metaview::list_rows(nullptr).empty());
}

// The SHORT bytes 00 C8 are 0xC800, which is 51200, and 10/2000 reduces to 1/200. The maker is set
// but gives no row.
TEST_F(ListRows, RowsOfTheImageInItsOrder) {
  set(PropertyTagExifExposureTime, PropertyTagTypeRational, le32({10, 2000}));
  set(PropertyTagEquipMake, PropertyTagTypeASCII, {'M', 'a', 'k', 'e', 0});
  set(PropertyTagEquipModel, PropertyTagTypeASCII, {'M', 0x8E, 0});
  set(PropertyTagExifISOSpeed, PropertyTagTypeShort, {0x00, 0xC8});
  set(PropertyTagExifFlash, PropertyTagTypeShort, {0x19, 0x00});
  EXPECT_EQ(show(metaview::list_rows(img(bitmap_))),
            "[Expozice|1/200 sec.][Fotoaparát|MŽ][ISO|51200][Blesk|S bleskem]");
}

TEST_F(ListRows, PhotographWithoutMetadataGivesNoRows) {
  // The process id keeps test processes running side by side out of each other's files.
  auto dir = std::filesystem::temp_directory_path() / ("list_rows_" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  std::u16string file = platform::to_utf16((dir / "plain.jpg").string());
  CLSID jpeg = jpeg_encoder();
  ASSERT_EQ(GdipSaveImageToFile(img(bitmap_), file.c_str(), &jpeg, nullptr), Ok);
  GpBitmap* back = nullptr;
  ASSERT_EQ(GdipCreateBitmapFromFile(file.c_str(), &back), Ok);
  EXPECT_EQ(show(metaview::list_rows(img(back))), "");
  GdipDisposeImage(img(back));

  // The same picture with an author and an exposure time reads them back.
  set(PropertyTagArtist, PropertyTagTypeASCII, {'J', 'a', 'n', 0});
  set(PropertyTagExifExposureTime, PropertyTagTypeRational, le32({1, 250}));
  std::u16string tagged = platform::to_utf16((dir / "tagged.jpg").string());
  ASSERT_EQ(GdipSaveImageToFile(img(bitmap_), tagged.c_str(), &jpeg, nullptr), Ok);
  ASSERT_EQ(GdipCreateBitmapFromFile(tagged.c_str(), &back), Ok);
  const std::string rows = show(metaview::list_rows(img(back)));
  GdipDisposeImage(img(back));
  // Searched for singly, so other rows or a different order after the round trip do not matter.
  EXPECT_NE(rows.find("[Autor|Jan]"), std::string::npos) << rows;
  EXPECT_NE(rows.find("[Expozice|1/250 sec.]"), std::string::npos) << rows;
  std::filesystem::remove_all(dir);
}
