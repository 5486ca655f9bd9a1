#include <gtest/gtest.h>
#include <platform/utf.h>

using platform::to_utf16;
using platform::to_utf8;

TEST(Utf, RoundTripsCzechAndAstral) {
  const std::u16string s = u"Příliš žluťoučký kůň \U0001F600";
  EXPECT_EQ(to_utf16(to_utf8(s)), s);
  EXPECT_EQ(to_utf8(u"Ž"), "\xC5\xBD");
}

TEST(Utf, BadInputBecomesReplacementCharacters) {
  struct Case { std::string in; std::u16string out; } cases[] = {
      {"\xFF", u"\uFFFD"},            // never a lead byte
      {"a\xC5", u"a\uFFFD"},          // truncated sequence
      {"\xC0\xAFx", u"\uFFFDx"},     // overlong form of "/": one replacement
      {"\xED\xA0\x80", u"\uFFFD"},    // an encoded surrogate
  };
  for (auto& c : cases) EXPECT_EQ(to_utf16(c.in), c.out) << c.in;
  EXPECT_EQ(to_utf8(std::u16string(1, char16_t(0xD800))), "\xEF\xBF\xBD");  // lone surrogate
  EXPECT_EQ(to_utf8(static_cast<const WCHAR*>(nullptr)), "");
}
