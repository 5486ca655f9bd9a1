// A GDI+ session for the length of each test of a fixture.
#pragma once

#include <gtest/gtest.h>

#include <platform/gdiplus.h>

namespace frame_test {

class GdiplusSession : public ::testing::Test {
 protected:
  void SetUp() override {
    Gdiplus::GdiplusStartupInput input;
    ASSERT_EQ(Gdiplus::GdiplusStartup(&token_, &input, nullptr), Gdiplus::Ok);
  }
  void TearDown() override { Gdiplus::GdiplusShutdown(token_); }
  ULONG_PTR token_ = 0;
};

}  // namespace frame_test
