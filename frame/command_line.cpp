/*
 * Answers the information requests and hands an image path from the command line to the program's
 * own open command. The path travels through one process-wide slot: `open_command_line_image`
 * checks the file, fills the slot and posts the command, and `take_pending_open_path` later
 * empties it.
 */
#include "frame/command_line.h"

#include <cstdio>
#include <filesystem>

#include <platform/cmdline.h>
#include <platform/files.h>
#include <platform/user.h>
#include <platform/utf.h>

namespace frame {
namespace {

std::optional<std::u16string>& pending_open_path() {
  static std::optional<std::u16string> path;
  return path;
}

std::vector<std::u16string> process_words() { return platform::split_command_line(GetCommandLineW()); }

std::u16string current_directory() {
  WCHAR buffer[4096];
  DWORD n = GetCurrentDirectoryW(4096, buffer);
  // When the buffer is too small the call returns the size it needs, so a result of 4096 or more
  // means the buffer holds no usable path.
  return n > 0 && n < 4096 ? std::u16string(buffer, n) : std::u16string();
}

}  // namespace

std::optional<std::string> information_text(const std::vector<std::u16string>& words, const ProgramInfo& info) {
  if (words.size() != 2) return std::nullopt;
  std::string command = info.command;
  if (words[1] == u"--version") return command + " " + info.version + "\n";
  if (words[1] != u"--help") return std::nullopt;
  std::string usage = "Usage: " + command;
  // Empty `arguments` leave no trailing space in the usage line; the pointer itself must not be
  // null.
  if (info.arguments[0]) usage += std::string(" ") + info.arguments;
  return usage + "\n       " + command + " --help | --version\n\n" + info.summary +
         "\n\n  --help     show this text and exit\n  --version  show the version and exit\n\nSee " + command +
         "(1) for the details.\n";
}

bool answer_information_request(const ProgramInfo& info) {
  std::optional<std::string> text = information_text(process_words(), info);
  if (!text) return false;
  std::fputs(text->c_str(), stdout);
  std::fflush(stdout);
  return true;
}

std::optional<std::u16string> image_path_argument(const std::vector<std::u16string>& words,
                                                  const std::u16string& current_dir) {
  if (words.size() != 2 || words[1].empty()) return std::nullopt;
  std::filesystem::path path(platform::to_utf8(words[1]));
  // Joining and normalising work on the text alone, without touching the disk: "../b.png" in
  // "/home/u/pics" becomes "/home/u/b.png".
  if (path.is_relative()) path = std::filesystem::path(platform::to_utf8(current_dir)) / path;
  std::u16string full = platform::to_utf16(path.lexically_normal().string());
  // A path cut short could name a different file.
  if (full.size() >= MAX_PATH) return std::nullopt;
  return full;
}

void open_command_line_image(HWND window, UINT open_command) {
  std::vector<std::u16string> words = process_words();
  std::optional<std::u16string> path = image_path_argument(words, current_directory());
  if (!path) return;
  DWORD attributes = GetFileAttributesW(path->c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    // The open dialog would not have offered it either.
    std::fprintf(stderr, "%s: no such file\n", platform::to_utf8(words[1]).c_str());
    return;
  }
  // The slot is filled before the command is posted, so the path is already waiting when the
  // message loop delivers it.
  pending_open_path() = std::move(*path);
  PostMessageW(window, WM_COMMAND, MAKEWPARAM(open_command, 0), 0);
}

std::optional<std::u16string> take_pending_open_path() {
  std::optional<std::u16string> path = std::move(pending_open_path());
  // A moved-from optional still counts as holding a value; without the reset the next call would
  // answer with a leftover string.
  pending_open_path().reset();
  return path;
}

}  // namespace frame
