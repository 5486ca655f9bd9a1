// The listing's lines from hand-made codec records.
#include <gtest/gtest.h>

#include "encoders/listing.h"

namespace {

using Gdiplus::ImageCodecInfo;
using Lines = std::vector<std::u16string>;

// Builds a record with fixed JPEG identifiers, so that tests vary just the name, the DLL and the
// version. The record stores the pointers it is given; string literals outlive it.
ImageCodecInfo codec(const WCHAR* name, const WCHAR* dll, DWORD version) {
  ImageCodecInfo c{};
  c.Clsid = {0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  c.FormatID = {0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
  c.CodecName = name;
  c.DllName = dll;
  c.FormatDescription = u"JPEG";
  c.FilenameExtension = u"*.JPG;*.JPEG;*.JPE;*.JFIF";
  c.MimeType = u"image/jpeg";
  c.Version = version;
  return c;
}

TEST(EncodersListing, CodecBlockListsTheFieldsInOrderAndTheDllOnlyWhenNamed) {
  // Eight lines when there is no DLL: seven fields and the closing empty line.
  const Lines built_in = {u"Název: Vestavěný JPEG",
                          u"Přípony souborů: *.JPG;*.JPEG;*.JPE;*.JFIF",
                          u"Formát: JPEG",
                          u"MIME typ: image/jpeg",
                          u"Verze: 1",
                          u"CLSID: {557CF401-1A04-11D3-9A73-0000F81EF32E}",
                          u"Format ID: {B96B3CAE-0728-11D3-9D7B-0000F81EF32E}",
                          u""};
  EXPECT_EQ(encoders::codec_block(codec(u"Vestavěný JPEG", nullptr, 1)), built_in);

  const Lines with_dll = encoders::codec_block(codec(u"X", u"kodek.dll", 1));
  // The DLL adds a ninth line. Stopping here on a wrong size keeps the indexes 7 and 8 below
  // within bounds.
  ASSERT_EQ(with_dll.size(), 9u);
  EXPECT_EQ(with_dll[7], u"DLL knihovna: kodek.dll");
  EXPECT_EQ(with_dll[8], u"");
}

TEST(EncodersListing, VersionIsASignedDecimal) {
  // Values on both sides of the sign bit: 65536 prints unchanged, while 0x80000000 becomes the
  // lowest 32-bit integer.
  const struct {
    DWORD version;
    const char16_t* line;
  } cases[] = {{0, u"Verze: 0"}, {65536, u"Verze: 65536"}, {0xFFFFFFFF, u"Verze: -1"}, {0x80000000, u"Verze: -2147483648"}};
  // Index 4 is the version line, after name, extensions, format and MIME type.
  for (const auto& c : cases) EXPECT_EQ(encoders::codec_block(codec(u"X", nullptr, c.version))[4], c.line);
}

TEST(EncodersListing, HeadingsFrameTheBlocksWithTwoEmptyLinesBetweenTheLists) {
  const ImageCodecInfo decoders[] = {codec(u"D1", nullptr, 1), codec(u"D2", u"d.dll", 2)};
  const ImageCodecInfo encoders_[] = {codec(u"E1", nullptr, 3)};
  const Lines lines = encoders::listing(decoders, 2, encoders_, 1);
  // Heading and empty line, D1 without a DLL, D2 with one, the three lines around the second
  // heading, then E1: 30 lines in all. D1 therefore fills 2 to 9, D2 fills 10 to 18 and E1 starts
  // at 22.
  ASSERT_EQ(lines.size(), 2u + 8 + 9 + 3 + 8);
  EXPECT_EQ(lines[0], u"** Dekodéry GDI+ **");
  EXPECT_EQ(lines[1], u"");
  EXPECT_EQ(lines[2], u"Název: D1");
  EXPECT_EQ(lines[10], u"Název: D2");
  EXPECT_EQ(lines[18], u"");  // the second decoder's closing line
  EXPECT_EQ(lines[19], u"");
  EXPECT_EQ(lines[20], u"** Kodeky GDI+ **");
  EXPECT_EQ(lines[21], u"");
  EXPECT_EQ(lines[22], u"Název: E1");
  EXPECT_EQ(lines.back(), u"");

  // Without codecs only the headings and their empty lines remain.
  const Lines empty = {u"** Dekodéry GDI+ **", u"", u"", u"** Kodeky GDI+ **", u""};
  EXPECT_EQ(encoders::listing(nullptr, 0, nullptr, 0), empty);
}

}  // namespace
