// The text model of an edit control: text, selection and lines, apart from
// any window.
#pragma once

#include <string>
#include <vector>

namespace platform::controls {

struct EditText {
  std::u16string text;
  size_t anchor = 0;  // where the selection started
  size_t caret = 0;   // where it ends; the caret
  size_t limit = 0x7FFFFFFE;

  size_t sel_min() const { return anchor < caret ? anchor : caret; }
  size_t sel_max() const { return anchor < caret ? caret : anchor; }
  // EM_SETSEL: start -1 removes the selection (the caret stays); an end
  // below 0 means the end of the text; positions are clamped.
  void set_sel(long start, long end);
  // Replaces the selection; the caret goes after the new text.
  void replace(std::u16string_view with);
  // Starts of the lines ("\r\n" separates them).
  std::vector<size_t> line_starts() const;
  size_t line_of(size_t pos) const;
  size_t line_length(size_t line) const;  // without the line break
};

}  // namespace platform::controls
