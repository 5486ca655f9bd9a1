/*
 * Splits a command line into words and builds one from a list of arguments. The first word follows
 * simpler quote rules than the rest, both when it is read and when it is written. Arguments after
 * it may carry literal quotes, which are escaped with backslashes.
 */
#include <platform/cmdline.h>

namespace platform {
namespace {
bool is_blank(char16_t c) { return c == u' ' || c == u'\t'; }
}  // namespace

std::vector<std::u16string> split_command_line(std::u16string_view line) {
  std::vector<std::u16string> words;
  size_t i = 0;
  const size_t n = line.size();

  // Program word: quotes toggle, no backslash rules.
  std::u16string program;
  bool quoted = false;
  for (; i < n; ++i) {
    char16_t c = line[i];
    if (c == u'"') {
      quoted = !quoted;
    } else if (is_blank(c) && !quoted) {
      break;
    } else {
      program += c;
    }
  }
  // Pushed even when empty, so the result has at least one word; a line that starts with a blank
  // gets an empty program word.
  words.push_back(std::move(program));

  for (;;) {
    while (i < n && is_blank(line[i])) ++i;
    if (i >= n) break;
    std::u16string word;
    quoted = false;
    while (i < n) {
      char16_t c = line[i];
      if (c == u'\\') {
        size_t run = 0;
        while (i < n && line[i] == u'\\') ++run, ++i;
        if (i < n && line[i] == u'"') {
          // Three backslashes and a quote give one backslash and a literal quote; two and a quote
          // give one backslash, and the quote then toggles quoting.
          word.append(run / 2, u'\\');
          if (run % 2) {
            word += u'"';
            ++i;
          }
          // With an even run the quote is handled by the next round.
        } else {
          word.append(run, u'\\');
        }
        continue;
      }
      if (c == u'"') {
        quoted = !quoted;
        ++i;
        continue;
      }
      if (is_blank(c) && !quoted) break;
      word += c;
      ++i;
    }
    words.push_back(std::move(word));
  }
  return words;
}

std::u16string quote_argument(std::u16string_view arg) {
  // An empty argument must be quoted, or it would vanish between the blanks when the line is
  // split.
  bool plain = !arg.empty();
  for (char16_t c : arg)
    if (is_blank(c) || c == u'"') plain = false;
  return plain ? std::u16string(arg) : quoted_argument(arg);
}

std::u16string quoted_argument(std::u16string_view arg) {
  std::u16string out = u"\"";
  size_t backslashes = 0;
  for (char16_t c : arg) {
    if (c == u'\\') {
      // Held back until the next character shows whether they must be doubled.
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      // Each backslash before a quote doubles; one more escapes the quote.
      out.append(backslashes * 2 + 1, u'\\');
    } else {
      out.append(backslashes, u'\\');
    }
    backslashes = 0;
    out += c;
  }
  // Backslashes before the closing quote double too.
  out.append(backslashes * 2, u'\\');
  out += u'"';
  return out;
}

std::u16string quote_program(std::u16string_view program) {
  std::u16string bare;
  bool needs_quotes = program.empty();
  for (char16_t c : program) {
    // The program word has no escape for a quote, so quotes are dropped.
    if (c == u'"') continue;
    if (is_blank(c)) needs_quotes = true;
    bare += c;
  }
  if (bare.empty()) needs_quotes = true;
  return needs_quotes ? u"\"" + bare + u"\"" : bare;
}

std::u16string join_command_line(const std::vector<std::u16string>& args) {
  if (args.empty()) return {};
  std::u16string line = quote_program(args[0]);
  for (size_t k = 1; k < args.size(); ++k) {
    line += u' ';
    line += quote_argument(args[k]);
  }
  return line;
}

}  // namespace platform
