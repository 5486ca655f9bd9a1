/*
 * Does the caret, selection and line arithmetic of an edit field on one flat string, finding the
 * lines by a fresh scan for "\r\n" at each call, so an edit leaves no stored line table to update.
 */
#include "controls/edit_text.h"

namespace platform::controls {

void EditText::set_sel(long start, long end) {
  size_t n = text.size();
  if (start == -1) {
    anchor = caret;
    return;
  }
  size_t s = start < 0 ? 0 : static_cast<size_t>(start);
  size_t e = end < 0 ? n : static_cast<size_t>(end);
  anchor = s > n ? n : s;
  caret = e > n ? n : e;
}

void EditText::replace(std::u16string_view with) {
  size_t a = sel_min(), b = sel_max();
  text.replace(a, b - a, with);
  anchor = caret = a + with.size();
}

std::vector<size_t> EditText::line_starts() const {
  std::vector<size_t> starts{0};
  for (size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == u'\r' && text[i + 1] == u'\n') starts.push_back(i + 2);
  return starts;
}

size_t EditText::line_of(size_t pos) const {
  auto starts = line_starts();
  size_t line = 0;
  for (size_t i = 0; i < starts.size(); ++i)
    if (starts[i] <= pos) line = i;
  return line;
}

size_t EditText::line_length(size_t line) const {
  auto starts = line_starts();
  if (line >= starts.size()) return 0;
  size_t end = line + 1 < starts.size() ? starts[line + 1] - 2 : text.size();
  return end - starts[line];
}

}  // namespace platform::controls
