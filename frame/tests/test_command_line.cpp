// The command line every program shares: --help and --version, and one image
// path that stands for the open dialog's answer.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <platform/cmdline.h>
#include <platform/user.h>
#include <platform/utf.h>

#include "frame/command_line.h"
#include "frame/image_files.h"

namespace {

// The name opens both the usage line and the version line, "2.3.4" ends the version line, and
// "[IMAGE]" follows the name in the usage line.
const frame::ProgramInfo kInfo = {"varneta-test", "2.3.4", "Does one thing.", "[IMAGE]"};

// Puts a program path in front, as a real command line has, so words({}) means a start without
// arguments and words({u"x.jpg"}) a start with one.
std::vector<std::u16string> words(std::initializer_list<const char16_t*> list) {
  std::vector<std::u16string> result = {u"/usr/lib/varneta/test"};
  for (const char16_t* w : list) result.push_back(w);
  return result;
}

// Sets the process's arguments as main() does.
void set_arguments(std::vector<std::string> args) {
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  platform::set_process_arguments(static_cast<int>(argv.size()), argv.data());
}

TEST(CommandLine, HelpAndVersionOnlyAsTheOnlyArgument) {
  std::optional<std::string> help = frame::information_text(words({u"--help"}), kInfo);
  ASSERT_TRUE(help);
  // rfind with position 0 can match only at the start, so this checks that the help begins with
  // the usage line.
  EXPECT_EQ(help->rfind("Usage: varneta-test [IMAGE]\n", 0), 0u) << *help;
  EXPECT_NE(help->find("Does one thing."), std::string::npos);
  EXPECT_EQ(frame::information_text(words({u"--version"}), kInfo), "varneta-test 2.3.4\n");

  // A second argument on either side, a single dash, capitals or a slash each turn the words into
  // something other than a request for information.
  const std::vector<std::vector<std::u16string>> not_requests = {
      words({}), words({u"--help", u"x.jpg"}), words({u"x.jpg", u"--version"}), words({u"-help"}),
      words({u"--HELP"}), words({u"/s"})};
  for (const auto& w : not_requests) EXPECT_FALSE(frame::information_text(w, kInfo)) << w.size();
}

TEST(CommandLine, OneArgumentIsAFullPathThatFitsAPathBuffer) {
  struct Case {
    std::vector<std::u16string> words;
    std::optional<std::u16string> path;
  };
  // The current folder is passed in, so the expected paths do not depend on where the test runs.
  const std::u16string cwd = u"/home/eva/Obrázky";
  // The last two rows sit on the limit: "/" and MAX_PATH - 2 letters make MAX_PATH - 1 characters,
  // which fill a MAX_PATH buffer with the terminator; one letter more gives no path. The c_str()
  // of a temporary is usable here because words() copies it into a string before the temporary
  // ends.
  const Case cases[] = {
      {words({u"fotka.jpg"}), u"/home/eva/Obrázky/fotka.jpg"},
      {words({u"./a/../b c.png"}), u"/home/eva/Obrázky/b c.png"},
      {words({u"/tmp/x & y $z.gif"}), u"/tmp/x & y $z.gif"},
      {words({}), std::nullopt},
      {words({u""}), std::nullopt},
      {words({u"a.jpg", u"b.jpg"}), std::nullopt},
      {words({(u"/" + std::u16string(MAX_PATH - 2, u'a')).c_str()}), u"/" + std::u16string(MAX_PATH - 2, u'a')},
      {words({(u"/" + std::u16string(MAX_PATH - 1, u'a')).c_str()}), std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(frame::image_path_argument(c.words, cwd), c.path) << c.words.size();
}

// Gives each test a folder holding one real file whose name has spaces and an ampersand. The
// process id in the folder's name keeps test processes running at the same time apart.
class CommandLineImage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() / ("frame_command_line_" + std::to_string(getpid()));
    std::filesystem::create_directories(dir_);
    std::ofstream(dir_ / "a & b.png") << "x";
  }
  void TearDown() override {
    // The pending path and the arguments outlive a test; a path left over here would answer the
    // first open dialog of a later one.
    frame::take_pending_open_path();
    set_arguments({"test"});
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

TEST_F(CommandLineImage, TheOpenDialogAnswersTheNamedFileOnceAndTheOpenCommandIsPosted) {
  std::string file = (dir_ / "a & b.png").string();
  set_arguments({"test", file});
  // Leaves the file's path pending and posts the open command. The test then plays the message
  // loop itself: it takes the command from the queue and opens the dialog as a handler would.
  frame::open_command_line_image(nullptr, 32769);
  MSG msg;
  // With a null window the command is posted to the thread's own queue, where a null filter finds
  // it. PM_REMOVE keeps it from being seen again by a later test.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(LOWORD(msg.wParam), 32769);

  WCHAR path[MAX_PATH] = u"old";
  ASSERT_TRUE(frame::open_image_dialog(nullptr, path));
  EXPECT_EQ(std::u16string(path), std::u16string(platform::to_utf16(file)));
  // The next open asks the user again (the headless dialog has no answer).
  WCHAR again[MAX_PATH] = u"old";
  EXPECT_FALSE(frame::open_image_dialog(nullptr, again));
  EXPECT_EQ(std::u16string(again), u"old");
}

TEST_F(CommandLineImage, AMissingFileOrAFolderPostsNothing) {
  // The folder exists, so this shows that existence alone is not enough: the argument must name a
  // file.
  for (std::string arg : {(dir_ / "none.png").string(), dir_.string()}) {
    set_arguments({"test", arg});
    frame::open_command_line_image(nullptr, 32769);
    MSG msg;
    EXPECT_FALSE(PeekMessageW(&msg, nullptr, WM_COMMAND, WM_COMMAND, PM_REMOVE)) << arg;
    // Checked besides the queue, because a path left pending without a command would silently
    // answer the user's next open.
    EXPECT_FALSE(frame::take_pending_open_path()) << arg;
  }
}

}  // namespace
