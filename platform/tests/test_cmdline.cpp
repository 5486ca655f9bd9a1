/*
 * Checks splitting a command line into words, quoting single arguments and joining words into a
 * line. Tables pin down the quote and backslash rules, then awkward arguments are quoted, joined
 * and split again and must come back unchanged. The program word follows rules of its own, so
 * arguments are split behind one, often an empty word made by a leading space.
 */
#include <gtest/gtest.h>
#include <platform/cmdline.h>
#include <platform/utf.h>

#include <string>
#include <vector>

using platform::join_command_line;
using platform::quote_argument;
using platform::split_command_line;
using Words = std::vector<std::u16string>;

namespace {
// The brackets show where words end, so an empty word prints as [] and one word "a b" differs from
// two words "a" and "b".
std::string show(const Words& w) {
  std::string s;
  for (auto& x : w) s += "[" + platform::to_utf8(x) + "]";
  return s;
}
}  // namespace

TEST(CommandLine, SplitsByRunTimeRules) {
  // Undo the C++ escapes before counting: seven backslashes and a quote in the source are three
  // backslashes and a quote in the line, so n is 1 and the word gets one backslash and a quote.
  struct Case {
    std::u16string line;
    Words words;
  } cases[] = {
      // What the context-menu command writes: empty program word, quoted paths.
      {u" \"C:/a b/x.jpg\" \"y.png\"", {u"", u"C:/a b/x.jpg", u"y.png"}},
      {u" ", {u""}},
      {u"", {u""}},
      {u"prog", {u"prog"}},
      {u"prog  a\t\tb  ", {u"prog", u"a", u"b"}},
      {u"prog \"abc\" d e", {u"prog", u"abc", u"d", u"e"}},
      // Backslashes not before a quote are literal.
      {u"prog a\\\\\\b d\"e f\"g h", {u"prog", u"a\\\\\\b", u"de fg", u"h"}},
      // 2n+1 backslashes: n backslashes and a literal quote.
      {u"prog a\\\\\\\"b c d", {u"prog", u"a\\\"b", u"c", u"d"}},
      {u"prog \\\"", {u"prog", u"\""}},
      // 2n backslashes: n backslashes, the quote toggles.
      {u"prog a\\\\\\\\\"b c\" d e", {u"prog", u"a\\\\b c", u"d", u"e"}},
      {u"prog \"dir\\\\\"", {u"prog", u"dir\\"}},
      // Each quote toggles, so a pair inside quotes closes and reopens.
      {u"prog a\"b\"\" c d", {u"prog", u"ab c d"}},
      {u"prog \"\" x", {u"prog", u"", u"x"}},
      {u"prog \"unterminated arg", {u"prog", u"unterminated arg"}},
      // Program word: quotes group, backslash rules do not apply.
      {u"\"C:/My Apps/show\" a", {u"C:/My Apps/show", u"a"}},
      {u"\"C:\\dir\\\" a", {u"C:\\dir\\", u"a"}},
      {u"C:\\x\\\"y z\"w q", {u"C:\\x\\y zw", u"q"}},
      {u"\"\" a", {u"", u"a"}},
      {u"\tprog", {u"", u"prog"}},
  };
  for (auto& c : cases) EXPECT_EQ(show(split_command_line(c.line)), show(c.words)) << platform::to_utf8(c.line);
}

TEST(CommandLine, QuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(quote_argument(u"plain\\path"), u"plain\\path");
  EXPECT_EQ(quote_argument(u""), u"\"\"");
  EXPECT_EQ(quote_argument(u"a b"), u"\"a b\"");
  // Only the last backslash is doubled, as it comes to stand before the closing quote; the one
  // before the space stays single.
  EXPECT_EQ(quote_argument(u"dir\\ x\\"), u"\"dir\\ x\\\\\"");
  // A backslash before a quote becomes three: two for itself and one to escape the quote.
  EXPECT_EQ(quote_argument(u"say \\\"hi\""), u"\"say \\\\\\\"hi\\\"\"");
}

TEST(CommandLine, AlwaysQuotedArgumentsEscapeOnlyQuotesAndTheBackslashesBeforeThem) {
  // Unlike quote_argument, quoted_argument wraps plain text too, so /a.jpg gains quotes.
  const struct {
    std::u16string arg, quoted;
  } cases[] = {
      {u"", u"\"\""},
      {u"/a.jpg", u"\"/a.jpg\""},
      {u"say \"hi\".jpg", u"\"say \\\"hi\\\".jpg\""},
      {u"\"lead.jpg", u"\"\\\"lead.jpg\""},
      {u"/zaloha\\", u"\"/zaloha\\\\\""},
      {u"a\\\"b", u"\"a\\\\\\\"b\""},
      {u"a\\b c", u"\"a\\b c\""},
      {u"100% $HOME & 'x'", u"\"100% $HOME & 'x'\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(platform::quoted_argument(c.arg), c.quoted) << platform::to_utf8(c.arg);
    // The leading space yields an empty program word, so the argument is read by the argument
    // rules.
    EXPECT_EQ(show(split_command_line(u" " + platform::quoted_argument(c.arg))), show({u"", c.arg}));
  }
}

TEST(CommandLine, JoinThenSplitGivesArgumentsBack) {
  const std::vector<std::u16string> tricky = {
      u"", u" ", u"\t", u"a b", u"a\tb", u"\"", u"\"\"", u"a\"b", u"\\", u"\\\\", u"a\\",
      u"a b\\", u"a b\\\\", u"\\\"", u"\\\\\"", u"a\\\"b", u"a\\\\\"b c", u"\"quoted\"",
      u"C:/Obrázky/léto 2006/IMG_0001.JPG", u"trailing \\\\\\", u"x\\y\\z",
  };
  const std::vector<std::u16string> programs = {u"", u"show", u"C:/My Apps/show", u"\\\\srv\\dir\\"};
  std::u16string quoted_line = u" ";
  Words quoted_words = {u""};
  for (auto& arg : tricky) {
    quoted_line += u" " + platform::quoted_argument(arg);
    quoted_words.push_back(arg);
  }
  EXPECT_EQ(show(split_command_line(quoted_line)), show(quoted_words));
  for (auto& program : programs) {
    Words all = {program};
    for (auto& arg : tricky) {
      Words one = {program, arg};
      EXPECT_EQ(show(split_command_line(join_command_line(one))), show(one));
      // Collected for one long line, where a quote left open by one argument would run into the
      // next.
      all.push_back(arg);
    }
    EXPECT_EQ(show(split_command_line(join_command_line(all))), show(all));
  }
}

TEST(CommandLine, ProgramQuotesAreDropped) {
  // The program word has no escape for a quote, so a quote in it is lost and cannot survive a
  // round trip.
  EXPECT_EQ(join_command_line({u"a\"b c", u"x"}), u"\"ab c\" x");
  EXPECT_EQ(join_command_line({}), u"");
}
