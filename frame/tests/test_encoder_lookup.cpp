/*
 * Checks the two encoder lookups against the list that GDI+ itself reports. The fixture keeps a
 * session open around each test, which the lookups and encoder_clsid both need. A hit must return
 * the list index and that entry's CLSID; a miss must return -1 and leave the caller's CLSID alone.
 */
#include <gtest/gtest.h>

#include "frame/encoder_lookup.h"
#include "gdiplus_session.h"

namespace {

using EncoderLookup = frame_test::GdiplusSession;

// Asks for the sizes first, then fills a block of bytes. A vector of ImageCodecInfo would be too
// small, because `size` also covers the strings stored behind the records. `index` is not checked
// and must be below the count.
CLSID encoder_clsid(int index) {
  UINT count = 0, size = 0;
  GdipGetImageEncodersSize(&count, &size);
  std::vector<BYTE> block(size);
  auto* list = reinterpret_cast<Gdiplus::ImageCodecInfo*>(block.data());
  GdipGetImageEncoders(count, size, list);
  return list[index].Clsid;
}

// A part of an extension is enough: ".jp" finds JPEG, and ".Png" is raised to capitals before the
// search.
TEST_F(EncoderLookup, ByExtensionIsAnUpperCaseSubstringSearch) {
  // The list is BMP, JPEG, GIF, TIFF, PNG.
  struct Case { const WCHAR* ext; int index; } cases[] = {
      {u"", 0},      {u".bmp", 0},  {u".dib", 0},  {u".RLE", 0},  {u".jpg", 1},
      {u".JPG", 1},  {u".jpeg", 1}, {u".jpe", 1},  {u".jfif", 1}, {u".jp", 1},
      {u".gif", 2},  {u".tif", 3},  {u".tiff", 3}, {u".png", 4},  {u".Png", 4},
      {u".ico", -1}, {u".emf", -1}, {u".xyz", -1},
  };
  for (const auto& c : cases) {
    // Starts from a nonzero value, so a miss that cleared the CLSID would be noticed.
    CLSID got = {0x12345678, 0, 0, {}};
    const CLSID untouched = got;
    EXPECT_EQ(frame::find_encoder_by_extension(c.ext, &got), c.index);
    if (c.index >= 0)
      EXPECT_EQ(got, encoder_clsid(c.index));
    else
      EXPECT_EQ(got, untouched);
  }
}

TEST_F(EncoderLookup, ByMimeTypeIsExactAndCaseSensitive) {
  CLSID got = {};
  EXPECT_EQ(frame::find_encoder_by_mime(u"image/jpeg", &got), 1);
  EXPECT_EQ(got, encoder_clsid(1));
  EXPECT_EQ(frame::find_encoder_by_mime(u"image/png", &got), 4);
  CLSID untouched = {1, 2, 3, {4}};
  got = untouched;
  // A different case, a shortened type and a lengthened one must all miss, which rules out the
  // substring match used for extensions.
  for (const WCHAR* mime : {u"IMAGE/JPEG", u"image/jpe", u"image/jpegx", u""}) {
    EXPECT_EQ(frame::find_encoder_by_mime(mime, &got), -1);
    EXPECT_EQ(got, untouched);
  }
}

}  // namespace
