/*
 * Opens a GDI+ session before each test and shuts it down afterwards, and turns an unreadable or
 * wrongly sized screenshot into a test failure that names the file.
 */
#include "program_test.h"

#include <platform/gdiplus.h>

namespace program_test {

void ProgramTest::SetUp() {
  Gdiplus::GdiplusStartupInput input;
  ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
}

void ProgramTest::TearDown() { Gdiplus::GdiplusShutdown(token_); }

Picture ProgramTest::screenshot(const std::string& name) const {
  Picture p;
  EXPECT_TRUE(read_png(file(name), &p)) << name;
  if (client_.cx || client_.cy) {
    EXPECT_EQ(p.width, client_.cx) << name;
    EXPECT_EQ(p.height, client_.cy) << name;
  }
  return p;
}

}  // namespace program_test
