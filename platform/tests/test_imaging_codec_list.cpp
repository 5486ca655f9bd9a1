/*
 * Checks the lists of image encoders and decoders that the flat GDI+ calls return. Both tests ask
 * for a count and a byte size first, then have a buffer of that size filled with an array of
 * ImageCodecInfo. For encoders, the strings and signatures must lie in the same buffer, behind the
 * array. The table of expected encoders serves both tests and is matched by index, so its order is
 * part of what is checked.
 */
#include "test_imaging_support.h"

using namespace Gdiplus;
using namespace imaging_test;

namespace {

// A null string turns into visible text, so a missing field fails its comparison instead of being
// read through. The cast relies on WCHAR being 16 bits wide.
std::u16string str(const WCHAR* s) { return s ? std::u16string(reinterpret_cast<const char16_t*>(s)) : u"(null)"; }

struct Expected {
  const char16_t* description;
  const char16_t* extensions;
  const char16_t* mime;
  GUID format;
};

const Expected kEncoders[] = {
    {u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp", ImageFormatBMP},
    {u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF", u"image/jpeg", ImageFormatJPEG},
    {u"GIF", u"*.GIF", u"image/gif", ImageFormatGIF},
    {u"TIFF", u"*.TIF;*.TIFF", u"image/tiff", ImageFormatTIFF},
    {u"PNG", u"*.PNG", u"image/png", ImageFormatPNG},
};

TEST(ImagingCodecList, EncodersAreOneBlockInAFixedOrder) {
  UINT n = 0, size = 0;
  ASSERT_EQ(GdipGetImageEncodersSize(&n, &size), Ok);
  ASSERT_EQ(n, 5u);
  std::vector<uint8_t> block(size);
  auto* list = reinterpret_cast<ImageCodecInfo*>(block.data());
  // A size one byte short must be refused, even though the block behind it is large enough.
  EXPECT_EQ(GdipGetImageEncoders(n, size - 1, list), GenericError);
  ASSERT_EQ(GdipGetImageEncoders(n, size, list), Ok);
  const uint8_t* strings = block.data() + n * sizeof(ImageCodecInfo);
  const uint8_t* end = block.data() + block.size();
  // The range is half open and starts after the last structure. Null is not in it either, so the
  // check below also shows that each pointer was set.
  auto inside = [&](const void* p) { return p >= static_cast<const void*>(strings) && p < static_cast<const void*>(end); };
  for (UINT i = 0; i < n; ++i) {
    const ImageCodecInfo& c = list[i];
    SCOPED_TRACE(platform::to_utf8(kEncoders[i].description));
    EXPECT_EQ(str(c.FormatDescription), kEncoders[i].description);
    EXPECT_EQ(str(c.FilenameExtension), kEncoders[i].extensions);
    EXPECT_EQ(str(c.MimeType), kEncoders[i].mime);
    EXPECT_TRUE(c.FormatID == kEncoders[i].format);
    EXPECT_EQ(c.DllName, nullptr);
    EXPECT_FALSE(str(c.CodecName).empty());
    EXPECT_TRUE(c.Flags & ImageCodecFlagsEncoder);
    EXPECT_EQ(c.Version, 1u);
    EXPECT_TRUE(inside(c.CodecName) && inside(c.FormatDescription) && inside(c.FilenameExtension) &&
                inside(c.MimeType) && inside(c.SigPattern) && inside(c.SigMask));
    EXPECT_GE(c.SigCount, 1u);
    // Comparing with earlier entries alone covers each pair once, 10 pairs for 5 encoders.
    for (UINT j = 0; j < i; ++j) EXPECT_FALSE(c.Clsid == list[j].Clsid);
  }
  // Identifiers are stable from call to call.
  std::vector<uint8_t> again(size);
  auto* list2 = reinterpret_cast<ImageCodecInfo*>(again.data());
  ASSERT_EQ(GdipGetImageEncoders(n, size, list2), Ok);
  for (UINT i = 0; i < n; ++i) EXPECT_TRUE(list[i].Clsid == list2[i].Clsid);
}

TEST(ImagingCodecList, DecodersStartWithTheEncodersFormats) {
  UINT n = 0, size = 0;
  ASSERT_EQ(GdipGetImageDecodersSize(&n, &size), Ok);
  // The decoder list may be longer than the encoders'; its first five entries are the ones
  // compared.
  ASSERT_GE(n, 5u);
  std::vector<uint8_t> block(size);
  auto* list = reinterpret_cast<ImageCodecInfo*>(block.data());
  ASSERT_EQ(GdipGetImageDecoders(n, size, list), Ok);
  for (UINT i = 0; i < 5; ++i) {
    EXPECT_EQ(str(list[i].MimeType), kEncoders[i].mime);
    EXPECT_TRUE(list[i].Flags & ImageCodecFlagsDecoder);
  }
}

}  // namespace
