// The skeleton program under the test driver: the bare frame, end to end.
#include <gtest/gtest.h>

#include "driver_test_support.h"

using namespace driver_test;

namespace {

// Runs the skeleton program through the same driver and checks its window, its menu and the ways
// it ends. The fixture skips each test when the executable has not been built, and its helper only
// fills in the program's path for run(). Where the program ends before its script, the exit code
// stays 0 and stderr lists the step that did not run.
class DriverSkeleton : public ::testing::Test {
 protected:
  void SetUp() override {
    if (access((build_dir() + "/skeleton/skeleton").c_str(), X_OK) != 0)
      GTEST_SKIP() << "the skeleton is not built";
  }
  Result skeleton(const char* script, const std::string& args = "") {
    return run(script, args, "skeleton/skeleton");
  }
};

TEST_F(DriverSkeleton, CentredWithItsMenuAndKonecEndsIt) {
  Result r = skeleton(
      "dump DUMP\n"
      "command 32768\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // 800 x 600 on the 1024 x 768 work area: at (112, 84).
  EXPECT_NE(r.dump.find("class=\"Skeleton\" id=0 text=\"Skeleton\" rect=112,84,912,684 "
                        "client=784x542 visible=1 enabled=1 active=1 focus=1"),
            std::string::npos)
      << r.dump;
  EXPECT_NE(r.dump.find("item 32768 \"&Konec\" checked=0 grayed=0"), std::string::npos) << r.dump;
}

TEST_F(DriverSkeleton, SmallWorkAreaPutsTheWindowAtItsCorner) {
  // The child process inherits the environment, so this must be set before the run and removed
  // after it, or later tests would start with the small area.
  setenv("PLATFORM_WORKAREA", "10,20,640,480", 1);
  Result r = skeleton("dump DUMP\n");
  unsetenv("PLATFORM_WORKAREA");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  // The window keeps its full 800 x 600 (10 + 800, 20 + 600) although the area is smaller.
  EXPECT_NE(r.dump.find("rect=10,20,810,620"), std::string::npos) << r.dump;
}

TEST_F(DriverSkeleton, AltF4EndsIt) {
  Result r = skeleton("key ALT+F4\ndump DUMP\n");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("line 2 (dump) did not run"), std::string::npos) << r.err;
}

TEST_F(DriverSkeleton, RegistrationSwitchEndsAtOnce) {
  Result r = skeleton("dump DUMP\n", "/regserver");
  EXPECT_EQ(r.exit_code, 0) << r.err;
  EXPECT_NE(r.err.find("line 1 (dump) did not run"), std::string::npos) << r.err;
  // One letter more and the argument is no longer the switch, so the program starts as usual.
  Result started = skeleton("dump DUMP\n", "/RegServerX");
  EXPECT_NE(started.dump.find("class=\"Skeleton\""), std::string::npos) << started.err;
}

}  // namespace
