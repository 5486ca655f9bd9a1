// The real program on the headless backend, driven by scripts.
#include <gtest/gtest.h>

#include "headless_run.h"

namespace {

using program_test::run_with_dump;

const std::string kExe = SKELETON_EXE;

TEST(SkeletonProgram, RegistrationSwitchesEndAtOnce) {
  for (std::vector<std::string> args : {std::vector<std::string>{"/RegServer"}, {"-unregserver"},
                                        {"x", "/REGSERVER", "y"}, {"/UnRegServer"}}) {
    // The dump step would run as soon as a message loop idles.
    auto run = run_with_dump(kExe, args, "dump DUMP");
    EXPECT_EQ(run.exit_code, 0) << args[0];
    EXPECT_FALSE(run.dumped) << args[0] << ": the program reached its message loop";
  }
}

TEST(SkeletonProgram, StartsCentredWithItsMenuAndEndsOnClose) {
  // A look-alike of the switch is an ordinary argument.
  auto run = run_with_dump(kExe, {"/RegServerX"}, "dump DUMP");
  ASSERT_TRUE(run.dumped) << run.stderr_text;
  EXPECT_NE(run.dump.find("class=\"Skeleton\" id=0 text=\"Skeleton\" rect=112,84,912,684"), std::string::npos)
      << run.dump;
  EXPECT_NE(run.dump.find("visible=1"), std::string::npos);
  EXPECT_EQ(run.dump.find("minimized=1"), std::string::npos);
  EXPECT_NE(run.dump.find("popup \"&Program\""), std::string::npos) << run.dump;
  EXPECT_NE(run.dump.find("item 32768 \"&Konec\""), std::string::npos) << run.dump;
  // The end of the script closes the main window, as its close box does.
  EXPECT_EQ(run.exit_code, 0);
}

TEST(SkeletonProgram, SmallWorkAreaPutsTheWindowAtItsCorner) {
  struct Case {
    std::map<std::string, std::string> env;
    std::string rect;
  } cases[] = {
      // On a smaller screen the system also limits the size; the corner holds.
      {{{"PLATFORM_SCREEN", "640x480"}}, "rect=0,0,"},
      {{{"PLATFORM_WORKAREA", "10,20,600,400"}}, "rect=10,20,810,620"},
      {{{"PLATFORM_WORKAREA", "0,30,1024,738"}}, "rect=112,99,912,699"},
  };
  for (const Case& c : cases) {
    auto run = run_with_dump(kExe, {}, "dump DUMP", c.env);
    ASSERT_TRUE(run.dumped) << run.stderr_text;
    EXPECT_NE(run.dump.find("text=\"Skeleton\" " + c.rect), std::string::npos) << c.rect << "\n" << run.dump;
    EXPECT_EQ(run.exit_code, 0);
  }
}

TEST(SkeletonProgram, KonecAndAltF4EndTheProgram) {
  for (const char* step : {"command 32768", "key ALT+F4"}) {
    // The program ends before the dump step: it never runs.
    auto run = run_with_dump(kExe, {}, std::string(step) + "\ndump DUMP");
    EXPECT_EQ(run.exit_code, 0) << step << "\n" << run.stderr_text;
    EXPECT_FALSE(run.dumped) << step << ": the program was still running";
  }
}

}  // namespace
