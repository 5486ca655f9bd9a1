/*
 * Checks that InitCommonControlsEx accepts its 8-byte structure and refuses a wrong size, with an
 * error code, or a null pointer.
 */
#include <gtest/gtest.h>

#include <platform/commctrl.h>

namespace {
TEST(ControlsInit, ChecksTheStructure) {
  INITCOMMONCONTROLSEX icc = {sizeof(INITCOMMONCONTROLSEX), 0x2EFF};
  EXPECT_EQ(sizeof(INITCOMMONCONTROLSEX), 8u);
  EXPECT_TRUE(InitCommonControlsEx(&icc));
  icc.dwSize = 12;
  EXPECT_FALSE(InitCommonControlsEx(&icc));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
  EXPECT_FALSE(InitCommonControlsEx(nullptr));
}
}  // namespace
