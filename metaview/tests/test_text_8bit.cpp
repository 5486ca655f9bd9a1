/*
 * Checks the conversion between 8-bit text and UTF-16 in both directions, first byte by byte
 * against the Windows-1250 table of iconv, then on short literals. The later cases fix where
 * decoding stops, what replaces a character the code page lacks, and how decode_tag_text chooses
 * between UTF-8 and the code page. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>
#include <iconv.h>

#include <string>

#include "metaview/tags/text_8bit.h"

using metaview::decode_8bit_text;
using metaview::encode_8bit_text;

TEST(Text8Bit, AgreesWithTheSystemCodePageTable) {
  iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1250");
  if (cd == iconv_t(-1)) GTEST_SKIP() << "no WINDOWS-1250 converter";
  int compared = 0;
  // Byte 0 is left out because decoding takes it as the end of the text and would return an empty
  // string.
  for (int b = 0x01; b <= 0xFF; ++b) {
    char in[1] = {char(b)};
    char out[8];
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    // Null buffers put the converter back in its initial state, so a byte that failed cannot
    // affect the next one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &ip, &il, &op, &ol) == size_t(-1)) continue;  // unassigned in the system's table
    ASSERT_EQ(sizeof out - ol, 2u);
    // UTF-16LE stores the low byte first: 0x8E comes out as 7D 01, which is 0x017D, the letter Ž.
    char16_t expected = char16_t(uint8_t(out[0]) | (uint8_t(out[1]) << 8));
    const uint8_t byte = uint8_t(b);
    EXPECT_EQ(decode_8bit_text(&byte, 1), std::u16string(1, expected)) << std::hex << b;
    EXPECT_EQ(encode_8bit_text(std::u16string(1, expected)), std::string(1, char(b))) << std::hex << b;
    ++compared;
  }
  iconv_close(cd);
  // Windows-1250 leaves 5 of the 255 non-zero bytes unassigned, so 250 remain. Without this bound,
  // a converter that refused every byte would pass.
  EXPECT_GE(compared, 250);
}

TEST(Text8Bit, StopsAtZeroOrLength) {
  const uint8_t bytes[] = {'a', 0x8E, 0, 'b'};
  EXPECT_EQ(decode_8bit_text(bytes, 4), u"aŽ");
  EXPECT_EQ(decode_8bit_text(bytes, 1), u"a");
  EXPECT_EQ(decode_8bit_text(bytes, 0), u"");
  EXPECT_EQ(decode_8bit_text(nullptr, 10), u"");
}

TEST(Text8Bit, UnrepresentableBecomesQuestionMark) {
  EXPECT_EQ(encode_8bit_text(u"Příliš žluťoučký"), "P\xF8\xEDli\x9A \x9Elu\x9Do\x75\xE8k\xFD");
  // The emoji is a surrogate pair, two UTF-16 units, yet must give a single question mark.
  EXPECT_EQ(encode_8bit_text(u"日本 \U0001F600!"), "?? ?!");
}

TEST(TagText, ValidUtf8ReadsAsUtf8AndAnythingElseByTheCodePage) {
  const struct {
    std::string bytes;
    std::u16string text;
  } cases[] = {
      {"Plain", u"Plain"},
      {"\xC5\xBDlu\xC5\xA5ou\xC4\x8Dk\xC3\xBD", u"Žluťoučký"},      // UTF-8
      {"\xD0\x9F\xD1\x91\xD1\x82\xD1\x80 \xF0\x9F\x98\x80", u"Пётр \U0001F600"},
      {"\x8Elu\x9Do\x75\xE8k\xFD", u"Žluťoučký"},                         // the code page
      {"\xC0\xAF", u"ŔŻ"},                                                  // overlong: not UTF-8
      {"\xED\xA0\x80", u"í\u00A0€"},                                            // a surrogate: not UTF-8
      {"ab\xC5", u"abĹ"},                                                    // cut short
      {std::string("\xC3\xA1\0\x8E", 4), u"á"},                           // stops at the zero
  };
  for (const auto& c : cases) {
    // The explicit size passes on the bytes after an embedded zero. In the last case the 0x8E
    // there is not valid UTF-8, so only the bytes before the zero may decide the encoding.
    EXPECT_EQ(metaview::decode_tag_text(reinterpret_cast<const uint8_t*>(c.bytes.data()), c.bytes.size()), c.text)
        << c.bytes;
  }
  EXPECT_EQ(metaview::decode_tag_text(nullptr, 4), u"");
}
