// Saving over the files a user has: what the user set on a file stays, what
// may not be replaced is refused and left as it was, and nothing waits on a
// FIFO. Every call runs in a child process under alarm(), so a call that
// would block fails its test instead of hanging it.
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/xattr.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <set>

#include <platform/files.h>

#include "test_imaging_support.h"

using namespace Gdiplus;
using namespace imaging_test;
namespace fs = std::filesystem;

namespace {

// What a call in the child returned: its result and the last error.
struct Outcome {
  bool hung = false;
  bool ok = false;
  DWORD error = 0;
};

constexpr uid_t kNobody = 65534;

// Runs `call` in a child process that is killed after a few seconds. With
// `unprivileged`, a root child first becomes an ordinary user (owning
// `folder`), for whom file modes count.
Outcome run_guarded(const std::function<Outcome()>& call, const fs::path& folder = {}, bool unprivileged = false) {
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {true};
  pid_t pid = fork();
  if (pid == 0) {
    close(pipe_fds[0]);
    alarm(5);
    if (unprivileged && geteuid() == 0) {
      chmod(folder.parent_path().c_str(), 0755);
      if (chown(folder.c_str(), kNobody, kNobody) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(3);
    }
    Outcome o = call();
    if (write(pipe_fds[1], &o, sizeof o) != ssize_t(sizeof o)) _exit(2);
    _exit(0);
  }
  close(pipe_fds[1]);
  Outcome o;
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || read(pipe_fds[0], &o, sizeof o) != ssize_t(sizeof o))
    o.hung = true;
  close(pipe_fds[0]);
  return o;
}

// The ways a program saves over a file: an image save, moving a finished
// temporary file over it (as the EXIF editor does), and copying a file over it.
enum class Way { ImageSave, MoveOver, CopyOver };
const char* name_of(Way w) {
  return w == Way::ImageSave ? "GdipSaveImageToFile" : w == Way::MoveOver ? "MoveFileExW" : "CopyFileW";
}

std::string slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
void put(const fs::path& p, const std::string& bytes) { std::ofstream(p, std::ios::binary) << bytes; }

std::set<std::string> entries(const fs::path& folder) {
  std::set<std::string> out;
  for (auto& e : fs::directory_iterator(folder)) out.insert(e.path().filename().string());
  return out;
}

struct stat stat_of(const fs::path& p) {
  struct stat st {};
  lstat(p.c_str(), &st);
  return st;
}

mode_t new_file_mode() {
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

class FilesReplace : public ImagingTest {
 protected:
  void SetUp() override {
    ImagingTest::SetUp();
    bitmap_ = bitmap_with(4, 4, PixelFormat24bppRGB, gradient(4, 4, false));
    encoder_ = encoder_for(u"image/bmp");
    ASSERT_EQ(GdipSaveImageToFile(img(bitmap_), path("reference.bmp").c_str(), &encoder_, nullptr), Ok);
    image_bytes_ = slurp(dir_ / "reference.bmp");
    fs::remove(dir_ / "reference.bmp");
  }
  void TearDown() override {
    GdipDisposeImage(img(bitmap_));
    ImagingTest::TearDown();
  }

  // What the save is to leave in the target.
  std::string new_contents(Way way) const { return way == Way::ImageSave ? image_bytes_ : "finished temporary file"; }

  // Saves over folder/target one way; a move's or copy's source is
  // folder/"finished".
  std::function<Outcome()> saver(Way way, const fs::path& folder, const std::string& target) {
    std::u16string to = platform::to_utf16((folder / target).string());
    if (way == Way::ImageSave)
      return [this, to] {
        Status s = GdipSaveImageToFile(img(bitmap_), to.c_str(), &encoder_, nullptr);
        return Outcome{false, s == Ok, s == Win32Error ? GetLastError() : DWORD(1000 + s)};
      };
    put(folder / "finished", new_contents(way));
    std::u16string from = platform::to_utf16((folder / "finished").string());
    if (way == Way::CopyOver)
      return [to, from] {
        BOOL ok = CopyFileW(from.c_str(), to.c_str(), FALSE);
        return Outcome{false, ok != FALSE, ok ? 0 : GetLastError()};
      };
    return [to, from] {
      BOOL ok = MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING);
      return Outcome{false, ok != FALSE, ok ? 0 : GetLastError()};
    };
  }

  GpBitmap* bitmap_ = nullptr;
  CLSID encoder_{};
  std::string image_bytes_;
};

void make_socket(const fs::path& p) {
  int s = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  ASSERT_LT(p.string().size(), sizeof addr.sun_path);
  std::strcpy(addr.sun_path, p.c_str());
  ASSERT_EQ(bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  close(s);
}

// Each row saves over "p.jpg" in a folder of its own, beside a file of the
// user's named as a temporary file might be.
struct Row {
  const char* name;
  std::function<void(const fs::path&)> setup;
  bool saved;          // else refused with ERROR_ACCESS_DENIED
  bool unprivileged;   // run as an ordinary user, for whom modes count
  bool needs_root;     // only root can give the file another owner
  std::function<void(const fs::path&, const std::string& contents)> check;
  std::set<std::string> names;  // the folder afterwards, the move's source aside
};

const Row kRows[] = {
    {"new file gets the default mode", [](const fs::path&) {}, true, false, false,
     [](const fs::path& d, const std::string& c) {
       EXPECT_EQ(slurp(d / "p.jpg"), c);
       EXPECT_EQ(stat_of(d / "p.jpg").st_mode & 07777, new_file_mode());
     },
     {"p.jpg"}},
    {"private file stays private",
     [](const fs::path& d) {
       put(d / "p.jpg", "old");
       chmod((d / "p.jpg").c_str(), 0600);
     },
     true, false, false,
     [](const fs::path& d, const std::string& c) {
       EXPECT_EQ(slurp(d / "p.jpg"), c);
       EXPECT_EQ(stat_of(d / "p.jpg").st_mode & 07777, 0600u);
     },
     {"p.jpg"}},
    {"read-only file is refused",
     [](const fs::path& d) {
       put(d / "p.jpg", "old");
       chmod((d / "p.jpg").c_str(), 0444);
     },
     false, true, false,
     [](const fs::path& d, const std::string&) {
       EXPECT_EQ(slurp(d / "p.jpg"), "old");
       EXPECT_EQ(stat_of(d / "p.jpg").st_mode & 07777, 0444u);
     },
     {"p.jpg"}},
    {"owner and group stay",
     [](const fs::path& d) {
       put(d / "p.jpg", "old");
       chmod((d / "p.jpg").c_str(), 0640);
       ASSERT_EQ(chown((d / "p.jpg").c_str(), kNobody, kNobody), 0);
     },
     true, false, true,
     [](const fs::path& d, const std::string& c) {
       EXPECT_EQ(slurp(d / "p.jpg"), c);
       struct stat st = stat_of(d / "p.jpg");
       EXPECT_EQ(st.st_uid, kNobody);
       EXPECT_EQ(st.st_gid, kNobody);
       EXPECT_EQ(st.st_mode & 07777, 0640u);
     },
     {"p.jpg"}},
    {"symlink is written through",
     [](const fs::path& d) {
       fs::create_directory(d / "photos");
       put(d / "photos/real.jpg", "old");
       chmod((d / "photos/real.jpg").c_str(), 0600);
       fs::create_symlink("photos/real.jpg", d / "p.jpg");
     },
     true, false, false,
     [](const fs::path& d, const std::string& c) {
       ASSERT_TRUE(fs::is_symlink(d / "p.jpg"));
       EXPECT_EQ(fs::read_symlink(d / "p.jpg"), "photos/real.jpg");
       EXPECT_EQ(slurp(d / "photos/real.jpg"), c);
       EXPECT_EQ(stat_of(d / "photos/real.jpg").st_mode & 07777, 0600u);
       EXPECT_EQ(entries(d / "photos"), (std::set<std::string>{"real.jpg"}));
     },
     {"p.jpg", "photos"}},
    {"dangling symlink makes the file it names",
     [](const fs::path& d) { fs::create_symlink("made.jpg", d / "p.jpg"); }, true, false, false,
     [](const fs::path& d, const std::string& c) {
       EXPECT_TRUE(fs::is_symlink(d / "p.jpg"));
       EXPECT_EQ(slurp(d / "made.jpg"), c);
     },
     {"p.jpg", "made.jpg"}},
    {"hard links keep sharing the file",
     [](const fs::path& d) {
       put(d / "p.jpg", "old");
       fs::create_hard_link(d / "p.jpg", d / "other name.jpg");
     },
     true, false, false,
     [](const fs::path& d, const std::string& c) {
       EXPECT_EQ(slurp(d / "p.jpg"), c);
       EXPECT_EQ(slurp(d / "other name.jpg"), c);
       EXPECT_EQ(stat_of(d / "p.jpg").st_ino, stat_of(d / "other name.jpg").st_ino);
       EXPECT_EQ(stat_of(d / "p.jpg").st_nlink, 2u);
     },
     {"p.jpg", "other name.jpg"}},
    {"FIFO is refused", [](const fs::path& d) { ASSERT_EQ(mkfifo((d / "p.jpg").c_str(), 0644), 0); }, false, false,
     false, [](const fs::path& d, const std::string&) { EXPECT_TRUE(S_ISFIFO(stat_of(d / "p.jpg").st_mode)); },
     {"p.jpg"}},
    {"socket is refused", [](const fs::path& d) { make_socket(d / "p.jpg"); }, false, false, false,
     [](const fs::path& d, const std::string&) { EXPECT_TRUE(S_ISSOCK(stat_of(d / "p.jpg").st_mode)); }, {"p.jpg"}},
    {"folder is refused",
     [](const fs::path& d) {
       fs::create_directory(d / "p.jpg");
       put(d / "p.jpg/inside", "x");
     },
     false, false, false,
     [](const fs::path& d, const std::string&) { EXPECT_EQ(slurp(d / "p.jpg/inside"), "x"); }, {"p.jpg"}},
    {"symlink to a FIFO is refused",
     [](const fs::path& d) {
       ASSERT_EQ(mkfifo((d / "pipe").c_str(), 0644), 0);
       fs::create_symlink("pipe", d / "p.jpg");
     },
     false, false, false,
     [](const fs::path& d, const std::string&) {
       EXPECT_TRUE(fs::is_symlink(d / "p.jpg"));
       EXPECT_TRUE(S_ISFIFO(stat_of(d / "pipe").st_mode));
     },
     {"p.jpg", "pipe"}},
};

TEST_F(FilesReplace, EveryKindOfTarget) {
  int row_number = 0;
  for (Way way : {Way::ImageSave, Way::MoveOver, Way::CopyOver})
    for (const Row& row : kRows) {
      SCOPED_TRACE(std::string(name_of(way)) + ": " + row.name);
      if (row.needs_root && geteuid() != 0) continue;
      fs::path folder = dir_ / ("row" + std::to_string(row_number++));
      fs::create_directory(folder);
      put(folder / "p.jpg_temp_.jpg", "the user's own file");
      row.setup(folder);
      Outcome o = run_guarded(saver(way, folder, "p.jpg"), folder, row.unprivileged);
      ASSERT_FALSE(o.hung);
      EXPECT_EQ(o.ok, row.saved);
      if (!row.saved) {
        EXPECT_EQ(o.error, DWORD(ERROR_ACCESS_DENIED));
      }
      row.check(folder, new_contents(way));
      EXPECT_EQ(slurp(folder / "p.jpg_temp_.jpg"), "the user's own file");
      // No temporary file is left; a move that failed leaves its source, a
      // copy always does.
      std::set<std::string> names = row.names;
      names.insert("p.jpg_temp_.jpg");
      if ((way == Way::MoveOver && !row.saved) || way == Way::CopyOver) names.insert("finished");
      if (way == Way::CopyOver) {
        EXPECT_EQ(slurp(folder / "finished"), new_contents(way));
      }
      EXPECT_EQ(entries(folder), names);
    }
}

TEST_F(FilesReplace, FailedWriteKeepsTheTargetAndLeavesNoTemporary) {
  GpBitmap* big = bitmap_with(64, 64, PixelFormat24bppRGB, gradient(64, 64, false));
  enum How { Save, Move, Copy };
  struct Case {
    const char* name;
    How how;      // an image save, or a finished file moved or copied over the target
    bool linked;  // the target has a second name, so it is rewritten in place
  } cases[] = {
      {"image save, plain target", Save, false},
      {"image save, hard-linked target", Save, true},
      {"move onto a hard-linked target", Move, true},
      {"copy onto a plain target", Copy, false},
      {"copy onto a hard-linked target", Copy, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path folder = dir_ / c.name;
    fs::create_directory(folder);
    put(folder / "p.bmp", "old contents");
    if (c.linked) fs::create_hard_link(folder / "p.bmp", folder / "q.bmp");
    if (c.how != Save) put(folder / "finished", std::string(20000, 'n'));
    std::u16string to = platform::to_utf16((folder / "p.bmp").string());
    std::u16string from = platform::to_utf16((folder / "finished").string());
    // A file size limit below the new contents makes every write past it
    // fail; a move's or copy's source was written before.
    Outcome o = run_guarded([&] {
      signal(SIGXFSZ, SIG_IGN);
      rlimit limit{1000, 1000};
      setrlimit(RLIMIT_FSIZE, &limit);
      if (c.how != Save) {
        BOOL ok = c.how == Move ? MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING)
                                : CopyFileW(from.c_str(), to.c_str(), FALSE);
        return Outcome{false, ok != FALSE, GetLastError()};
      }
      Status s = GdipSaveImageToFile(img(big), to.c_str(), &encoder_, nullptr);
      return Outcome{false, s == Ok, s == Win32Error ? GetLastError() : DWORD(1000 + s)};
    });
    ASSERT_FALSE(o.hung);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(slurp(folder / "p.bmp"), "old contents");
    std::set<std::string> names{"p.bmp"};
    if (c.linked) names.insert("q.bmp");
    if (c.how != Save) names.insert("finished");
    EXPECT_EQ(entries(folder), names);
    if (c.linked) {
      EXPECT_EQ(stat_of(folder / "p.bmp").st_ino, stat_of(folder / "q.bmp").st_ino);
    }
  }
  GdipDisposeImage(img(big));
}

// A save killed half-way (here by the file size signal) leaves its temporary
// file; the next save of the same file removes it, and nothing else that
// looks like one: a leftover still locked by its writer, one too young to
// be sure of, one of another file, one of another user, or a file of the
// user's that only has such a name.
TEST_F(FilesReplace, AKilledSavesLeftoverGoesWithTheNextSaveOfItsFile) {
  put(dir_ / "probe", "");
  if (setxattr((dir_ / "probe").c_str(), "user.probe", "1", 1, 0) != 0) GTEST_SKIP() << "no user attributes here";
  fs::remove(dir_ / "probe");
  GpBitmap* big = bitmap_with(64, 64, PixelFormat24bppRGB, gradient(64, 64, false));
  auto killed_save = [&](const std::string& target) {
    std::set<std::string> before = entries(dir_);
    std::u16string to = path(target);
    pid_t pid = fork();
    if (pid == 0) {
      signal(SIGXFSZ, SIG_DFL);
      rlimit limit{1000, 1000};
      setrlimit(RLIMIT_FSIZE, &limit);
      GdipSaveImageToFile(img(big), to.c_str(), &encoder_, nullptr);
      _exit(0);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ);
    std::set<std::string> left;
    for (const std::string& name : entries(dir_))
      if (!before.count(name)) left.insert(name);
    EXPECT_EQ(left.size(), 1u);
    return left.empty() ? std::string() : *left.begin();
  };
  put(dir_ / "p.jpg", "old");
  put(dir_ / "q.jpg", "other");
  const std::string stale = killed_save("p.jpg"), young = killed_save("p.jpg"), locked = killed_save("p.jpg"),
                    foreign = killed_save("p.jpg"), of_q = killed_save("q.jpg");
  ASSERT_EQ(stale.rfind("p.jpg.save-", 0), 0u) << stale;
  EXPECT_EQ(slurp(dir_ / "p.jpg"), "old");
  put(dir_ / "p.jpg.save-Ab12cd", "the user's own file");
  const struct timespec long_ago[2] = {{0, UTIME_OMIT}, {time(nullptr) - 3600, 0}};
  for (const std::string& name : {stale, locked, foreign, of_q, std::string("p.jpg.save-Ab12cd")})
    ASSERT_EQ(utimensat(AT_FDCWD, (dir_ / name).c_str(), long_ago, 0), 0) << name;
  std::set<std::string> kept = entries(dir_);
  kept.erase(stale);
  if (geteuid() == 0) {
    ASSERT_EQ(chown((dir_ / foreign).c_str(), kNobody, kNobody), 0);
  } else {
    kept.erase(foreign);  // a leftover of one's own like the first
  }
  // A writer still at work holds its lock.
  int writer = open((dir_ / locked).c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(flock(writer, LOCK_EX), 0);

  ASSERT_EQ(GdipSaveImageToFile(img(bitmap_), path("p.jpg").c_str(), &encoder_, nullptr), Ok);
  close(writer);
  EXPECT_EQ(entries(dir_), kept);
  EXPECT_EQ(slurp(dir_ / "p.jpg"), image_bytes_);
  EXPECT_EQ(slurp(dir_ / "p.jpg.save-Ab12cd"), "the user's own file");
  // The saved file carries no mark of the save.
  EXPECT_LT(getxattr((dir_ / "p.jpg").c_str(), "user.save.replaces", nullptr, 0), 0);
  EXPECT_TRUE(fs::exists(dir_ / young));
  GdipDisposeImage(img(big));
}

TEST_F(FilesReplace, MoveFromAnotherFileSystemKeepsTheTargetsMode) {
  std::string tmpl = "/dev/shm/files-replace-XXXXXX";
  if (!mkdtemp(tmpl.data())) GTEST_SKIP() << "no second file system";
  fs::path other = tmpl;
  if (stat_of(other).st_dev == stat_of(dir_).st_dev) {
    fs::remove_all(other);
    GTEST_SKIP() << "no second file system";
  }
  put(other / "finished", "from afar");
  put(dir_ / "p.jpg", "old");
  chmod((dir_ / "p.jpg").c_str(), 0600);
  std::u16string from = platform::to_utf16((other / "finished").string()), to = path("p.jpg");
  EXPECT_FALSE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(GetLastError(), DWORD(ERROR_NOT_SAME_DEVICE));
  EXPECT_EQ(slurp(dir_ / "p.jpg"), "old");
  EXPECT_TRUE(MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED));
  EXPECT_EQ(slurp(dir_ / "p.jpg"), "from afar");
  EXPECT_EQ(stat_of(dir_ / "p.jpg").st_mode & 07777, 0600u);
  EXPECT_FALSE(fs::exists(other / "finished"));
  EXPECT_EQ(entries(dir_), (std::set<std::string>{"p.jpg"}));
  fs::remove_all(other);
}

// Reading never waits for a FIFO's writer: its other end is never opened.
class FilesNoWait : public ImagingTest {};

TEST_F(FilesNoWait, AFifoNamedLikeAPictureFailsAtOnce) {
  ASSERT_EQ(mkfifo(path8("x.jpg").c_str(), 0644), 0);
  std::u16string fifo = path("x.jpg"), copy = path("copy.jpg");
  struct Call {
    const char* name;
    std::function<Outcome()> call;
    bool opens;  // succeeds, with nothing to read
  } calls[] = {
      {"GdipCreateBitmapFromFile",
       [&] {
         GpBitmap* b = nullptr;
         Status s = GdipCreateBitmapFromFile(fifo.c_str(), &b);
         return Outcome{false, s == Ok, DWORD(s)};
       },
       false},
      {"GdipLoadImageFromFile",
       [&] {
         GpImage* i = nullptr;
         Status s = GdipLoadImageFromFile(fifo.c_str(), &i);
         return Outcome{false, s == Ok, DWORD(s)};
       },
       false},
      {"CopyFileW",
       [&] {
         BOOL ok = CopyFileW(fifo.c_str(), copy.c_str(), FALSE);
         return Outcome{false, ok != FALSE, GetLastError()};
       },
       false},
      {"CreateFileW and ReadFile",
       [&] {
         HANDLE h = CreateFileW(fifo.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
         if (h == INVALID_HANDLE_VALUE) return Outcome{false, false, GetLastError()};
         char byte;
         DWORD n = 1;
         BOOL ok = ReadFile(h, &byte, 1, &n, nullptr);
         CloseHandle(h);
         return Outcome{false, ok && n == 0, n};
       },
       true},
  };
  for (const Call& c : calls) {
    SCOPED_TRACE(c.name);
    Outcome o = run_guarded(c.call);
    EXPECT_FALSE(o.hung) << "blocked on the FIFO";
    if (!o.hung) {
      EXPECT_EQ(o.ok, c.opens);
    }
  }
  EXPECT_FALSE(fs::exists(dir_ / "copy.jpg"));
  EXPECT_TRUE(S_ISFIFO(stat_of(dir_ / "x.jpg").st_mode));
}

}  // namespace
