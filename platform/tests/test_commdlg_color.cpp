/*
 * Runs ChooseColorW against a recording backend that plays the user. Each test first sets
 * `color_answer`, or resets it to stand for a cancel, then passes a filled CHOOSECOLORW. The
 * checks cover both ends: what the backend was asked, and what was written back into the structure
 * and its custom colours.
 */
#include <gtest/gtest.h>

#include <platform/commdlg.h>

#include "commdlg_fixture.h"

namespace {

struct ColorDialog {
  COLORREF custom[16];
  // Holds a pointer into `custom` of the same object, so a copied ColorDialog would still point at
  // the original's array.
  CHOOSECOLORW cc{};
  explicit ColorDialog(DWORD flags, COLORREF initial = 0x00336699) {
    for (int i = 0; i < 16; ++i) custom[i] = 0x00FFFFFF;
    custom[0] = 0;
    cc.lStructSize = 36;
    cc.rgbResult = initial;
    cc.lpCustColors = custom;
    cc.Flags = flags;
  }
};

}  // namespace

TEST_F(CommDlgTest, ColorDialogProposesTheInitialColourOnlyWithRgbInit) {
  backend->color_answer.reset();
  ColorDialog with(CC_RGBINIT | CC_FULLOPEN), without(CC_FULLOPEN);
  EXPECT_FALSE(ChooseColorW(&with.cc));
  EXPECT_FALSE(ChooseColorW(&without.cc));
  ASSERT_EQ(backend->color_requests.size(), 2u);
  EXPECT_EQ(backend->color_requests[0].initial, 0x00336699u);
  EXPECT_EQ(backend->color_requests[0].flags, static_cast<DWORD>(CC_RGBINIT | CC_FULLOPEN));
  // Without CC_RGBINIT the 0x00336699 in rgbResult is ignored and the request carries 0.
  EXPECT_EQ(backend->color_requests[1].initial, 0u);
  EXPECT_EQ(backend->color_requests[0].custom[1], 0x00FFFFFFu);
}

TEST_F(CommDlgTest, ColorDialogWritesTheColourAndCustomColoursBack) {
  backend->color_answer = 0x000000FF;
  ColorDialog d(CC_RGBINIT | CC_FULLOPEN);
  ASSERT_TRUE(ChooseColorW(&d.cc));
  EXPECT_EQ(d.cc.rgbResult, 0x000000FFu);
  EXPECT_EQ(d.custom[3], 0x123456u);  // the backend's user changed it
  EXPECT_EQ(d.custom[0], 0u);
}

TEST_F(CommDlgTest, ColorDialogCancelChangesNothing) {
  backend->color_answer.reset();
  ColorDialog d(CC_RGBINIT);
  EXPECT_FALSE(ChooseColorW(&d.cc));
  EXPECT_EQ(d.cc.rgbResult, 0x00336699u);
  EXPECT_EQ(d.custom[3], 0x00FFFFFFu);
  EXPECT_EQ(CommDlgExtendedError(), 0u);
}

TEST_F(CommDlgTest, ColorDialogRefusesBadStructures) {
  backend->color_answer = 0x00FF00;
  EXPECT_FALSE(ChooseColorW(nullptr));
  ColorDialog size(0);
  size.cc.lStructSize = 20;
  EXPECT_FALSE(ChooseColorW(&size.cc));
  EXPECT_EQ(CommDlgExtendedError(), static_cast<DWORD>(CDERR_STRUCTSIZE));
  ColorDialog no_custom(0);
  no_custom.cc.lpCustColors = nullptr;
  EXPECT_FALSE(ChooseColorW(&no_custom.cc));
  // An answer was ready all along, so an empty list proves that all three calls were refused
  // before the backend was asked.
  EXPECT_TRUE(backend->color_requests.empty());
}
