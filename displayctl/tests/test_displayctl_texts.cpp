// The dialog's texts and the marks of the icon's menu, in-process.
#include <gtest/gtest.h>

#include "../aplikace.h"
#include "../mode_text.h"

// The module object the program defines in its entry file.
Aplikace aplikace;

namespace {

using displayctl::current_settings_line;
using displayctl::mode_count_line;
using displayctl::mode_entry_text;

// Covers each name in the common table, the 32-bit name that only entries use, and depths 24 and
// 1, which fall back to the bare number. The row with frequency 0 shows that the depth vanishes
// along with the refresh part.
TEST(DisplayctlTexts, ModeEntries) {
  struct Case {
    DWORD w, h, bits, hz;
    std::u16string text;
  } cases[] = {
      {1024, 768, 32, 75, u"1024 x 768, True color (32 bit), 75 Hz"},
      {800, 600, 24, 60, u"800 x 600, 24, 60 Hz"},
      {640, 480, 32, 0, u"640 x 480"},
      {640, 480, 1, 60, u"640 x 480, 1, 60 Hz"},
      {640, 480, 2, 60, u"640 x 480, mono, 60 Hz"},
      {640, 480, 4, 72, u"640 x 480, 16 barev, 72 Hz"},
      {320, 200, 8, 70, u"320 x 200, 256 barev, 70 Hz"},
      {1280, 1024, 16, 85, u"1280 x 1024, Hi-color (16 bit), 85 Hz"},
  };
  for (const Case& c : cases) EXPECT_EQ(mode_entry_text(c.w, c.h, c.bits, c.hz), c.text) << c.bits;
}

// 24 and 32 bits must give the same text. Refresh rates of 0 and -1 both drop the last part, since
// only values above 0 count as known.
TEST(DisplayctlTexts, CurrentSettingsLine) {
  struct Case {
    int bits, hz;
    std::u16string text;
  } cases[] = {
      {32, 60, u"1024 x 768, True color (24/32 bit), 60 Hz"},
      {24, 60, u"1024 x 768, True color (24/32 bit), 60 Hz"},
      {16, 0, u"1024 x 768, Hi-color (16 bit)"},
      {8, -1, u"1024 x 768, 256 barev"},
      {2, 50, u"1024 x 768, mono, 50 Hz"},
      {4, 60, u"1024 x 768, 16 barev, 60 Hz"},
      {15, 60, u"1024 x 768, , 60 Hz"},
  };
  for (const Case& c : cases) EXPECT_EQ(current_settings_line(1024, 768, c.bits, c.hz), c.text) << c.bits;
}

// The flag alone picks the wording, and a count of zero is still written out.
TEST(DisplayctlTexts, CountLines) {
  EXPECT_EQ(mode_count_line(false, 8), u"Režimy podporované monitorem - počet: 8");
  EXPECT_EQ(mode_count_line(true, 0), u"Všechny režimy graf. karty - počet: 0");
}

// Runs all four on/off combinations with power management present, then one without it. A switch
// that is on checks its toggle and leaves its start item usable; one that is off does the reverse.
TEST(DisplayctlMenu, SwitchesCheckOrGreyTheirItems) {
  for (bool sporic : {false, true})
    for (bool usporny : {false, true}) {
      // A freshly loaded menu for each combination keeps marks of the previous one from leaking
      // in.
      HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MENU));
      ASSERT_NE(menu, nullptr);
      OznacMenu(menu, sporic, usporny);
      // GetMenuState returns all bits set for an id it can't find, so an expected clear bit also
      // proves that the item exists.
      auto state = [&](UINT id) { return GetMenuState(menu, id, MF_BYCOMMAND); };
      EXPECT_EQ((state(ID_POVOLIT_SPORIC) & MF_CHECKED) != 0, sporic);
      EXPECT_EQ((state(ID_SPUSTIT_SPORIC) & MF_GRAYED) != 0, !sporic);
      EXPECT_EQ((state(ID_POVOLIT_USPORNY) & MF_CHECKED) != 0, usporny);
      EXPECT_EQ((state(ID_USPORNY_REZIM) & MF_GRAYED) != 0, !usporny);
      for (UINT id : {ID_KONEC, ID_REZIMY}) EXPECT_EQ(state(id) & (MF_CHECKED | MF_GRAYED), 0u) << id;
      DestroyMenu(menu);
    }
  // A display without power management: both of its items are grey.
  HMENU menu = LoadMenuW(nullptr, MAKEINTRESOURCEW(IDR_MENU));
  ASSERT_NE(menu, nullptr);
  // The power-saving switch is off here as well; the toggle is grey only because of the last
  // argument.
  OznacMenu(menu, true, false, false);
  for (UINT id : {ID_USPORNY_REZIM, ID_POVOLIT_USPORNY})
    EXPECT_NE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED, 0u) << id;
  // The screen saver's start item must not be affected by the missing power management.
  EXPECT_EQ(GetMenuState(menu, ID_SPUSTIT_SPORIC, MF_BYCOMMAND) & MF_GRAYED, 0u);
  DestroyMenu(menu);
}

}  // namespace
