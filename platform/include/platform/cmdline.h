// Command-line words by the C run-time rules of wide programs, and the inverse.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Splits a process command line into its words. The first word is the program
// path: it ends at the first blank or tab outside double quotes, its quotes are
// dropped and backslashes are taken literally; it may be empty. Further words
// are separated by blanks and tabs; double quotes group and toggle quoting;
// 2n backslashes before a quote give n backslashes (the quote toggles), 2n + 1
// give n backslashes and a literal quote; other backslashes are literal. The
// result always holds at least the program word.
std::vector<std::u16string> split_command_line(std::u16string_view line);

// One argument always in double quotes, written so that split_command_line
// reads it back unchanged (as a word after the first): backslashes before a
// quote are doubled and the quote escaped, trailing backslashes doubled before
// the closing quote, all other characters kept as they are.
std::u16string quoted_argument(std::u16string_view arg);

// As quoted_argument, but an argument that needs no quotes (not empty, no
// blank, tab or double quote) stays bare.
std::u16string quote_argument(std::u16string_view arg);

// The program word as the first word of a command line: quoted when it is
// empty or holds a blank or tab. A program path cannot carry a double quote;
// any are dropped.
std::u16string quote_program(std::u16string_view program);

// args[0] is the program path, the rest are arguments; words are joined by one
// blank. split_command_line(join_command_line(args)) == args for every args
// whose program path holds no double quote. An empty args gives "".
std::u16string join_command_line(const std::vector<std::u16string>& args);

}  // namespace platform
