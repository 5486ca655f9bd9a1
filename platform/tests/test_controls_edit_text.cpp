/*
 * Tests the text and selection model of an edit control directly, without a window: set_sel moves
 * the selection, replace puts text in its place, and the line functions derive from the result.
 */
#include <gtest/gtest.h>

#include "controls/edit_text.h"

using platform::controls::EditText;

// The append idiom: select all, collapse to the end, replace.
static void append(EditText& e, std::u16string_view line) {
  e.set_sel(0, -1);
  e.set_sel(-1, 0);
  e.replace(line);
  e.set_sel(0, -1);
  e.set_sel(-1, 0);
  e.replace(u"\r\n");
}

TEST(EditText, AppendingLineByLineKeepsTheCaretAtTheEnd) {
  EditText e;
  append(e, u"** Dekodéry GDI+ **");
  append(e, u"");
  append(e, u"Codec: BMP");
  EXPECT_EQ(e.text, u"** Dekodéry GDI+ **\r\n\r\nCodec: BMP\r\n");
  EXPECT_EQ(e.caret, e.text.size());
  EXPECT_EQ(e.sel_min(), e.sel_max());
  // Three line breaks make four lines, the last one empty. Lengths leave out the break: "Codec:
  // BMP" is 10.
  EXPECT_EQ(e.line_starts().size(), 4u);
  EXPECT_EQ(e.line_of(e.caret), 3u);
  EXPECT_EQ(e.line_length(2), 10u);
}

TEST(EditText, SelectionRangesAreClampedAndOrdered) {
  EditText e;
  e.text = u"abcdef";
  e.set_sel(4, 1);
  EXPECT_EQ(e.sel_min(), 1u);
  EXPECT_EQ(e.sel_max(), 4u);
  // Replaces characters 1 to 3, "bcd", and leaves the caret behind the new text at 2.
  e.replace(u"X");
  EXPECT_EQ(e.text, u"aXef");
  EXPECT_EQ(e.caret, 2u);
  e.set_sel(2, 100);
  EXPECT_EQ(e.sel_max(), 4u);
  e.set_sel(-1, 3);  // removes the selection, the caret stays
  EXPECT_EQ(e.sel_min(), 4u);
  EXPECT_EQ(e.sel_max(), 4u);
}
