/*
 * Checks the arithmetic behind the dialog calls directly, with no window or backend: turning item
 * text into a number, a number into text, and dialog units into pixels. Parsing gives an optional
 * value, so a refusal differs from a real zero. Signed numbers travel as UINT in both directions,
 * their bits unchanged.
 */
#include <gtest/gtest.h>

#include "dialogs/dialog_units.h"

using platform::dialogs::BaseUnits;
using platform::dialogs::format_dialog_int;
using platform::dialogs::parse_dialog_int;

// White space is skipped in front but refused behind, and a minus needs signed mode and a digit.
// Both ends of each range are tried with the value just past them: 4294967295 passes unsigned and
// 4294967296 does not. Leading zeros do not count towards overflow.
TEST(DialogNumbers, ParseFollowsTheItemIntRules) {
  struct Case {
    const char16_t* text;
    bool is_signed;
    bool ok;
    UINT value;
  } cases[] = {
      {u"", false, false, 0},
      {u"", true, false, 0},
      {u"abc", false, false, 0},
      {u"12a", false, false, 0},
      {u"12 ", false, false, 0},
      {u" 42", false, true, 42},
      {u"  \t7", true, true, 7},
      {u"-5", true, true, static_cast<UINT>(-5)},
      {u"-5", false, false, 0},
      {u"-", true, false, 0},
      {u"+5", true, false, 0},
      {u"4294967295", false, true, 4294967295u},
      {u"4294967296", false, false, 0},
      {u"4294967296", true, false, 0},
      {u"2147483647", true, true, 2147483647u},
      {u"2147483648", true, false, 0},
      {u"-2147483648", true, true, 0x80000000u},
      {u"-2147483649", true, false, 0},
      {u"000000000000000000001", false, true, 1},
      {u"999", false, true, 999},
  };
  for (auto& c : cases) {
    auto got = parse_dialog_int(c.text, c.is_signed);
    std::string shown(c.text, c.text + std::char_traits<char16_t>::length(c.text));
    EXPECT_EQ(got.has_value(), c.ok) << "'" << shown << "' signed " << c.is_signed;
    // The value is compared only when a number was both expected and returned, since reading an
    // empty optional is not allowed.
    if (got && c.ok) {
      EXPECT_EQ(*got, c.value) << "'" << shown << "'";
    }
  }
}

TEST(DialogNumbers, FormatWritesSignedOnlyWhenAsked) {
  EXPECT_EQ(format_dialog_int(5, true), u"5");
  EXPECT_EQ(format_dialog_int(0, false), u"0");
  EXPECT_EQ(format_dialog_int(static_cast<UINT>(-5), true), u"-5");
  // The same bits read as unsigned: 4294967296 - 5 = 4294967291.
  EXPECT_EQ(format_dialog_int(static_cast<UINT>(-5), false), u"4294967291");
  // The lowest int has no positive counterpart, so writing it by negating an int would overflow.
  EXPECT_EQ(format_dialog_int(0x80000000u, true), u"-2147483648");
}

TEST(DialogNumbers, DialogUnitsMapThroughTheBaseUnits) {
  BaseUnits b;  // "MS Shell Dlg" 8 at 96 dpi
  // Edit box of the settings dialog: 91,7 76 x 14.
  EXPECT_EQ(platform::dialogs::du_to_px_x(91, b), 137);  // 136.5 rounds up
  EXPECT_EQ(platform::dialogs::du_to_px_y(7, b), 11);    // 11.375
  EXPECT_EQ(platform::dialogs::du_to_px_x(76, b), 114);
  EXPECT_EQ(platform::dialogs::du_to_px_y(14, b), 23);   // 22.75
  // An exact half goes up, which tells this rounding from cutting off.
  EXPECT_EQ(platform::dialogs::du_to_px_x(7, b), 11);    // 10.5
  EXPECT_EQ(platform::dialogs::du_to_px_y(4, b), 7);     // 6.5
  EXPECT_EQ(platform::dialogs::du_to_px_x(0, b), 0);
}
