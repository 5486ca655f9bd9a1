/*
 * String and array rules for the native dialogs, free of GTK calls: each function works only on
 * its arguments.
 */
#include "backend/gtk/gtk_dialog_text.h"

#include <algorithm>
#include <cctype>

#include <platform/user_constants.h>
#include <platform/utf.h>

namespace platform::gtk {

std::vector<std::string> glob_patterns(const std::u16string& patterns) {
  std::vector<std::string> out;
  std::string all = to_utf8(patterns);
  size_t start = 0;
  // For "*.bmp; *.JPG" the pieces start at 0 and 6. An empty piece, such as the one after a
  // trailing semicolon, is skipped, so empty input gives an empty list.
  while (start <= all.size()) {
    size_t end = all.find(';', start);
    if (end == std::string::npos) end = all.size();
    std::string p = all.substr(start, end - start);
    p.erase(0, p.find_first_not_of(" \t"));
    // In a blank piece nothing is found, and npos + 1 wraps to 0, which erases from the start.
    p.erase(p.find_last_not_of(" \t") + 1);
    start = end + 1;
    if (p.empty()) continue;
    if (p == "*.*") p = "*";
    std::string glob;
    for (unsigned char c : p) {
      if (std::isalpha(c)) {
        glob += '[';
        glob += static_cast<char>(std::tolower(c));
        glob += static_cast<char>(std::toupper(c));
        glob += ']';
      } else {
        glob += static_cast<char>(c);
      }
    }
    out.push_back(glob);
  }
  return out;
}

ProposedPath split_proposed(const std::string& initial, const std::string& initial_dir,
                            const std::string& working) {
  size_t slash = initial.rfind('/');
  ProposedPath p = slash == std::string::npos
                       ? ProposedPath{initial_dir, initial}
                       : ProposedPath{slash == 0 ? "/" : initial.substr(0, slash), initial.substr(slash + 1)};
  // With working "/home/u", a proposed "docs/a.txt" opens "/home/u/docs" and "/a.txt" opens "/".
  if (p.folder.empty()) p.folder = working;
  else if (p.folder[0] != '/' && !working.empty()) p.folder = working + (working.back() == '/' ? "" : "/") + p.folder;
  return p;
}

std::string with_default_extension(const std::string& path, const std::string& ext) {
  if (ext.empty()) return path;
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // A dot before the last slash belongs to a folder: "/a.b/c" with "txt" becomes "/a.b/c.txt".
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
  return path + "." + (ext[0] == '.' ? ext.substr(1) : ext);
}

void add_custom_color(COLORREF custom[16], COLORREF c) {
  if (std::find(custom, custom + 16, c) != custom + 16) return;
  // The ranges overlap, so copying runs from the end; the colour in the last slot is overwritten.
  std::copy_backward(custom, custom + 15, custom + 16);
  custom[0] = c;
}

}  // namespace platform::gtk
