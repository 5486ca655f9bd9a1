// What every program does with its command line before and after start-up:
// the information requests a desktop expects of a command, and one image
// path opened as if the user had chosen it.
#pragma once
#include <optional>
#include <string>
#include <vector>

#include <platform/types.h>

namespace frame {

// Who a program is, as its command and manual page present it.
struct ProgramInfo {
  const char* command;    // the installed command name
  const char* version;
  const char* summary;    // one line: what the program does
  const char* arguments;  // the arguments after the command in the usage line
};

// The text for `--help` or `--version` when that is the only argument
// (words[0] is the program); nothing for any other command line.
std::optional<std::string> information_text(const std::vector<std::u16string>& words, const ProgramInfo& info);

// Prints that text on stdout and returns true when the process's command
// line asks for it; the program then ends with exit code 0.
bool answer_information_request(const ProgramInfo& info);

// The one argument of `words` as the full path an open dialog would give
// (relative to `current_dir`); nothing when there is not exactly one
// argument or the result would not fit a path buffer.
std::optional<std::u16string> image_path_argument(const std::vector<std::u16string>& words,
                                                  const std::u16string& current_dir);

// For a program that opens images: when the process's command line names one
// existing file, posts `open_command` to `window` and the next
// open_image_dialog answers that path without asking, so the program's own
// open command loads it. A path that names no file is reported on stderr.
void open_command_line_image(HWND window, UINT open_command);

// The path the next open_image_dialog answers (and forgets), if any.
std::optional<std::u16string> take_pending_open_path();

}  // namespace frame
