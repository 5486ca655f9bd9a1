// Numbers read from a dialog's box: the range is inclusive, anything else
// leaves the value alone.
#include <gtest/gtest.h>

#include <platform/dialogs.h>

#include "frame/dialog_fields.h"
#include "frame/startup.h"

namespace {

constexpr int kBox = 5;

TEST(DialogFields, ANumberIsTakenOnlyWhenItLiesInTheRange) {
  ASSERT_TRUE(frame::init_common_controls());
  // A plain STATIC popup can stand in for a dialog, since the box is looked up as a child window
  // by its id.
  HWND dialog = CreateWindowExW(0, u"STATIC", u"", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(dialog, nullptr);
  // For a child window the menu parameter carries the control id, here kBox.
  HWND box = CreateWindowExW(0, u"EDIT", u"", WS_CHILD, 0, 0, 50, 20, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBox)), nullptr, nullptr);
  ASSERT_NE(box, nullptr);

  // 7 is the value set before each read, so it marks the refused rows. 0 and 1000 lie one step
  // outside 1 to 999, while 1 and 999 are the ends themselves.
  const struct {
    const WCHAR* typed;
    bool taken;
    DWORD value;
  } cases[] = {
      {u"1", true, 1},      {u"999", true, 999}, {u"42", true, 42},   {u"0", false, 7},
      {u"1000", false, 7}, {u"-5", false, 7},   {u"abc", false, 7}, {u"", false, 7},
  };
  for (const auto& c : cases) {
    SetWindowTextW(box, c.typed);
    // Set afresh for each row; otherwise a refused row would show the number taken before it.
    DWORD value = 7;
    EXPECT_EQ(frame::read_number_in_range(dialog, kBox, 1, 999, &value), c.taken) << "case " << (&c - cases);
    EXPECT_EQ(value, c.value);
  }
  // No such box.
  DWORD value = 7;
  EXPECT_FALSE(frame::read_number_in_range(dialog, kBox + 1, 1, 999, &value));
  EXPECT_EQ(value, 7u);
  // Destroys the edit box too, as its child.
  DestroyWindow(dialog);
}

}  // namespace
