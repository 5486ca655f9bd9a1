// The fatal error box: the system's text of the last error, or the program's
// own words when there is none, then the process ends with -1.
#include <gtest/gtest.h>

#include <cstdio>

#include <platform/user.h>
#include <platform/utf.h>

#include "backend/backend.h"
#include "show/fatal_error.h"

namespace {

// Writes each message box to stderr, where the death test can see it.
class PrintingBackend : public platform::Backend {
 public:
  const char* name() const override { return "printing"; }
  int message_box(HWND owner, const std::u16string& text, const std::u16string& caption, UINT style) override {
    std::fprintf(stderr, "box owner=%p caption=[%s] text=[%s] style=0x%X\n", static_cast<void*>(owner),
                 platform::to_utf8(caption).c_str(), platform::to_utf8(text).c_str(), style);
    return IDOK;
  }
};

void fail_with(DWORD error) {
  platform::set_backend(std::make_unique<PrintingBackend>());
  SetLastError(error);
  slideshow::fatal_error(u"Slideshow");
}

TEST(FatalErrorDeathTest, ShowsTheLastErrorsTextAndEndsWithMinusOne) {
  // ERROR_INVALID_WINDOW_HANDLE, as a timer call on a dead window sets it.
  EXPECT_EXIT(fail_with(1400), testing::ExitedWithCode(255),
              "box owner=\\(nil\\) caption=\\[Slideshow\\] text=\\[[^]]+\\] style=0x12010");
}

TEST(FatalErrorDeathTest, WithoutAnErrorTheTextIsTheProgramsOwn) {
  EXPECT_EXIT(fail_with(0), testing::ExitedWithCode(255), "text=\\[Došlo k nespecifikované chybě\\] style=0x12010");
  // A code the system has no text for.
  EXPECT_EXIT(fail_with(0x7FFF1234), testing::ExitedWithCode(255), "text=\\[Došlo k nespecifikované chybě\\]");
}

}  // namespace
