/*
 * Checks printf-style formatting into 16-bit text. Most cases go through fmt, which passes its
 * variable arguments to append_format and turns the result into UTF-8, so that expectations can be
 * plain literals. The last test uses the functions that write to a fixed buffer instead, where
 * truncation and return values matter. The float test changes the process-wide numeric locale and
 * must put it back for the tests that follow.
 */
#include <gtest/gtest.h>
#include <locale.h>

#include <platform/strings.h>
#include <platform/utf.h>

namespace {

std::string fmt(const WCHAR* format, ...) {
  va_list args;
  va_start(args, format);
  std::u16string out;
  platform::append_format(out, format, args);
  va_end(args);
  return platform::to_utf8(out);
}

TEST(StringsFormat, IntegersAsC) {
  EXPECT_EQ(fmt(u"%d|%i|%u", -42, 7, 4000000000u), "-42|7|4000000000");
  EXPECT_EQ(fmt(u"%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10");
  EXPECT_EQ(fmt(u"%ld %lu %lld", -5L, 6UL, -1234567890123LL), "-5 6 -1234567890123");
  EXPECT_EQ(fmt(u"[%5d][%-5d][%05d][%+d]", 42, 42, 42, 42), "[   42][42   ][00042][+42]");
  // Precision on integers pads with zeros, as in the time texts "%.2d".
  EXPECT_EQ(fmt(u"%d.%d.%d  %.2d:%d", 3, 4, 2024, 5, 7), "3.4.2024  05:7");
  EXPECT_EQ(fmt(u"%.2d|%.2d", 12, 123), "12|123");
  // Each star takes its width from the arguments before the value: width 4 for 1, then
  // left-aligned width 3 for 2.
  EXPECT_EQ(fmt(u"%*d|%-*d|", 4, 1, 3, 2), "   1|2  |");
  // The length prefixes narrow the value: 70000 - 65536 = 4464 and 257 - 256 = 1.
  EXPECT_EQ(fmt(u"%hd %hhu", 70000, 257), "4464 1");
}

TEST(StringsFormat, FloatsUseFullStopWhateverTheLocale) {
  const char* previous = setlocale(LC_NUMERIC, nullptr);
  // Copied because the next setlocale call may overwrite the returned text.
  std::string saved = previous ? previous : "C";
  // A locale with a decimal comma, if the machine has one.
  setlocale(LC_NUMERIC, "cs_CZ.UTF-8") || setlocale(LC_NUMERIC, "de_DE.UTF-8");
  EXPECT_EQ(fmt(u"%.3f", -1.5), "-1.500");
  EXPECT_EQ(fmt(u"%.1f", 2.8), "2.8");
  EXPECT_EQ(fmt(u"%.1f", 4.0), "4.0");
  EXPECT_EQ(fmt(u"%.2f mm", 6.3), "6.30 mm");
  EXPECT_EQ(fmt(u"%f|%8.2f|%e", 0.5, 3.14159, 12345.0), "0.500000|    3.14|1.234500e+04");
  setlocale(LC_NUMERIC, saved.c_str());
}

TEST(StringsFormat, TextsAndCharacters) {
  EXPECT_EQ(fmt(u"Název: %s", u"PNG"), "Název: PNG");
  EXPECT_EQ(fmt(u"[%6s][%-6s][%.2s]", u"ab", u"ab", u"abcd"), "[    ab][ab    ][ab]");
  EXPECT_EQ(fmt(u"%c%c%C", u'Ř', u'x', u'!'), "Řx!");
  // %hs and %S take narrow text, while %ls takes 16-bit text as %s does.
  EXPECT_EQ(fmt(u"%hs/%S/%ls", "narrow", "also", u"wide"), "narrow/also/wide");
  EXPECT_EQ(fmt(u"%s", static_cast<const WCHAR*>(nullptr)), "(null)");
  EXPECT_EQ(fmt(u"100%% %d%%", 5), "100% 5%");
  EXPECT_EQ(fmt(u"%s\\kvalita_%d.jpg", u"D:\\Test", 35), "D:\\Test\\kvalita_35.jpg");
}

TEST(StringsFormat, MalformedSpecsStayAsWritten) {
  EXPECT_EQ(fmt(u"end %"), "end %");
  // The unknown %q uses up no argument, so 3 is still there for %d.
  EXPECT_EQ(fmt(u"%q and %d", 3), "%q and 3");
  EXPECT_EQ(fmt(u"%5", 1), "%5");
}

TEST(StringsFormat, SwprintfTruncatesAndReportsFullLength) {
  WCHAR buf[6];
  // The result is the length of the whole text, "1234-xyz", although only five characters and the
  // terminator fit.
  EXPECT_EQ(swprintf_s(buf, 6, u"%d-%s", 1234, u"xyz"), 8);
  EXPECT_EQ(std::u16string(buf), u"1234-");
  EXPECT_EQ(StringCchPrintfW(buf, 6, u"%d", 12345), S_OK);
  EXPECT_EQ(std::u16string(buf), u"12345");
  // Six digits need seven units with the terminator; the buffer keeps the first five.
  EXPECT_EQ(StringCchPrintfW(buf, 6, u"%d", 123456), STRSAFE_E_INSUFFICIENT_BUFFER);
  EXPECT_EQ(std::u16string(buf), u"12345");
}

}  // namespace
