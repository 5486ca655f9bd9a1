// The desktop's host program: the files of its command line reach the
// slideshow through the handler, as full paths.
#include <sys/wait.h>
#include <unistd.h>

#include "slidemenu_host.h"

namespace {

class SlidemenuDesktopHost : public SlidemenuHost {
 protected:
  void SetUp() override {
    SlidemenuHost::SetUp();
    // The host looks for slidemenu.so in its own folder, so it must sit beside the copied library;
    // the base SetUp has to run first because it makes dir_.
    std::filesystem::copy_file(SLIDEMENU_HOST_PROGRAM, dir_ / "slidemenu_host");
  }
  // The host's exit code, started without a shell with exactly `arguments`.
  int run_host(const std::vector<std::string>& arguments) {
    const std::string host = (dir_ / "slidemenu_host").string();
    // The pointers borrow from `host` and `arguments`, which both outlive the execv; the list must
    // end in a null pointer.
    std::vector<char*> argv = {const_cast<char*>(host.c_str())};
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
      execv(host.c_str(), argv.data());
      // Reached only if execv fails. _exit leaves without running the test process's exit handlers
      // or flushing its copied buffers a second time.
      _exit(127);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // The host's exit code, run in `folder` with `arguments` (already quoted for the shell).
  int run_host(const std::filesystem::path& folder, const std::string& arguments) {
    std::string command = "cd '" + folder.string() + "' && '" + (dir_ / "slidemenu_host").string() + "' " + arguments;
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
};

}  // namespace

TEST_F(SlidemenuDesktopHost, FilesOfTheCommandLineReachTheSlideshowAsFullPaths) {
  std::filesystem::create_directories(dir_ / "fotky");
  ASSERT_EQ(run_host(dir_ / "fotky", "a.jpg 'dva obrázky/b c.png' /tmp/c.gif"), 0);
  // The host completes relative names from its current folder, which the system reports with links
  // resolved, so the expected folder is resolved too.
  const std::string folder = std::filesystem::canonical(dir_ / "fotky").string();
  // Four words: the program word and three paths. The image files need not exist, since the path
  // is only completed as text.
  std::vector<std::string> expected = {"argc=4", folder + "/a.jpg", folder + "/dva obrázky/b c.png", "/tmp/c.gif"};
  EXPECT_EQ(runs(1), std::vector<std::vector<std::string>>{expected});
}

TEST_F(SlidemenuDesktopHost, NamesWithQuotesBackslashesAndShellCharactersArriveExactly) {
  const std::string folder = std::filesystem::canonical(dir_).string();
  const std::vector<std::string> files = {
      folder + "/say \"hi\".jpg",         folder + "/\"uvozovka na začátku.jpg",
      folder + "/zaloha\\",               folder + "/zpětné\\\"lomítko.png",
      folder + "/dvě  mezery \t a tab.gif", folder + "/100% $HOME & `date` 'x'.jpg",
      folder + "/",
  };
  ASSERT_EQ(run_host(files), 0);
  std::vector<std::string> expected = {"argc=" + std::to_string(files.size() + 1)};
  // These paths are already absolute and in normal form, so the host passes them on unchanged,
  // even the last one with its closing slash.
  expected.insert(expected.end(), files.begin(), files.end());
  EXPECT_EQ(runs(1), std::vector<std::vector<std::string>>{expected});
}

TEST_F(SlidemenuDesktopHost, AMissingSlideshowOrLibraryIsAFailedRun) {
  std::filesystem::remove(dir_ / "slideshow");
  EXPECT_EQ(run_host(dir_, "a.jpg"), 1);
  // The library goes second: without it the host stops before the handler runs, and the missing
  // slideshow would never be tried.
  std::filesystem::remove(library_path());
  EXPECT_EQ(run_host(dir_, "a.jpg"), 1);
  EXPECT_TRUE(runs(0).empty());
}
