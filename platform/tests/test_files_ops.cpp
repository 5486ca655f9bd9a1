// Searching, creating, moving, copying and deleting files on a temporary
// folder.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>
#include <platform/files.h>

#include <cairo.h>

#include <algorithm>
#include <set>

#include "system/files_internal.h"
#include "temp_folder.h"

using platform::to_utf16;
using platform::to_utf8;

namespace {

// Exercises the Win32-style file calls against real files in a temporary folder, checking both the
// result and the last error of calls that fail. The search tests share a helper that walks a whole
// search and returns the names as UTF-8, with the full records on request; a search that cannot
// start gives an empty set. The other tests build their files through TempFolder and check
// contents and entry counts after each operation, so leftovers show up too. The time zone and the
// current directory belong to the whole process, so the tests that change them put them back.
std::set<std::string> found(const std::u16string& pattern, std::map<std::string, WIN32_FIND_DATAW>* data = nullptr) {
  std::set<std::string> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already filled in the first entry, so it is stored before the next one is
  // asked for.
  do {
    names.insert(to_utf8(fd.cFileName));
    if (data) (*data)[to_utf8(fd.cFileName)] = fd;
  } while (FindNextFileW(h, &fd));
  // Tells a search that ran out of entries from one that broke off. It is read before FindClose,
  // which could change the last error.
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
  EXPECT_TRUE(FindClose(h));
  return names;
}

TEST(FilesFind, MatchesWildcardsWithoutRegardToCase) {
  TempFolder t;
  for (const char* name : {"a.jpg", "B.JPG", "c.Jpeg", "d.png", "e.jpg.txt", "Žluťoučký.JPG"}) t.write(name, "12345");
  ASSERT_TRUE(CreateDirectoryW((t / "sub.jpg").c_str(), nullptr));

  std::map<std::string, WIN32_FIND_DATAW> data;
  // The pattern must match up to the end of the name, so "c.Jpeg" and "e.jpg.txt" stay out.
  // Folders are found like files, hence "sub.jpg".
  EXPECT_EQ(found(t.wide() + u"/*.jpg", &data),
            (std::set<std::string>{"a.jpg", "B.JPG", "sub.jpg", "Žluťoučký.JPG"}));
  EXPECT_EQ(data["a.jpg"].nFileSizeLow, 5u);
  EXPECT_EQ(data["a.jpg"].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_NE(data["sub.jpg"].dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY, 0u);

  // A pattern without wildcards is a search too, and ignoring case has to work beyond ASCII: Ž, Ť,
  // Č and Ý match their small forms.
  EXPECT_EQ(found(t.wide() + u"/ŽLUŤOUČKÝ.jpg"), (std::set<std::string>{"Žluťoučký.JPG"}));
  // One character, a dot, then anything: ".." fits with its first dot as the character and nothing
  // after the second. "sub.jpg" has three characters before its dot and does not fit.
  EXPECT_EQ(found(t.wide() + u"/?.*"),
            (std::set<std::string>{"..", "a.jpg", "B.JPG", "c.Jpeg", "d.png", "e.jpg.txt"}));
  std::set<std::string> all = found(t.wide() + u"/*");
  EXPECT_EQ(all.size(), 9u);  // the seven entries, "." and ".."
  EXPECT_TRUE(all.count("."));
}

TEST(FilesFind, NothingFoundAndBadHandles) {
  TempFolder t;
  WIN32_FIND_DATAW fd;
  EXPECT_EQ(FindFirstFileW((t.wide() + u"/*.jpg").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A missing folder is told apart from an existing folder without a match, which gave
  // ERROR_FILE_NOT_FOUND above.
  EXPECT_EQ(FindFirstFileW((t.wide() + u"/missing/*.jpg").c_str(), &fd), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  EXPECT_EQ(FindFirstFileW(nullptr, &fd), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(FindNextFileW(INVALID_HANDLE_VALUE, &fd));
  // A value that no search returned has to be refused rather than used as a pointer.
  EXPECT_FALSE(FindNextFileW(reinterpret_cast<HANDLE>(0x4321), &fd));
  EXPECT_FALSE(FindClose(INVALID_HANDLE_VALUE));
}

TEST(FilesFind, WildcardTable) {
  struct Case {
    const char16_t* pattern;
    const char16_t* name;
    bool match;
  } cases[] = {
      {u"*.jpg", u"x.JPG", true},    {u"*.jpg", u"x.jpeg", false}, {u"*.jpg", u".jpg", true},
      {u"*.jpg", u"a.jpg.bak", false}, {u"a*b*c", u"aXbYbZc", true}, {u"a*b*c", u"aXbYbZ", false},
      {u"?", u"", false},            {u"*", u"", true},            {u"??.png", u"ab.PNG", true},
      {u"??.png", u"abc.png", false}, {u"*.*", u"noext", true},    {u"č*", u"Čapek", true},
      {u"exact", u"EXACT", true},    {u"exact", u"exactly", false},
  };
  // The table pins the edges: `*` may stand for nothing but `?` needs a character, and `*.*`
  // matches even a name without a dot. In `a*b*c` against "aXbYbZc" the second star has to run
  // past a further b to reach the final c.
  for (const Case& c : cases)
    EXPECT_EQ(platform::wildcard_match(c.pattern, c.name), c.match) << to_utf8(c.pattern) << " ~ " << to_utf8(c.name);
}

TEST(FilesOps, CreateAndRemoveDirectories) {
  TempFolder t;
  std::u16string out = t / "Vystup";
  EXPECT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
  EXPECT_NE(GetFileAttributesW(out.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_FALSE(CreateDirectoryW(out.c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  // Only the last part of a path is created; the missing parent "a" is an error.
  EXPECT_FALSE(CreateDirectoryW((t / "a/b").c_str(), nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
  // A file inside makes the folder non-empty, so removing it must fail until the file is deleted.
  t.write("Vystup/x", "1");
  EXPECT_FALSE(RemoveDirectoryW(out.c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
  EXPECT_FALSE(DeleteFileW(out.c_str()));  // a folder is no file
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(DeleteFileW((t / "Vystup/x").c_str()));
  EXPECT_TRUE(RemoveDirectoryW(out.c_str()));
  EXPECT_EQ(GetFileAttributesW(out.c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(FilesOps, ReplaceThroughATemporaryFile) {
  // Write the new file beside the old one, delete the old, rename the new.
  TempFolder t;
  t.write("foto.jpg", "old");
  t.write("foto.jpg_temp_.jpg", "new");
  // A plain move does not replace an existing file, and the refusal leaves both files as they
  // were. That is why the old one has to be deleted first.
  EXPECT_FALSE(MoveFileW((t / "foto.jpg_temp_.jpg").c_str(), (t / "foto.jpg").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
  EXPECT_EQ(t.read("foto.jpg"), "old");
  EXPECT_EQ(t.read("foto.jpg_temp_.jpg"), "new");

  EXPECT_TRUE(DeleteFileW((t / "foto.jpg").c_str()));
  EXPECT_TRUE(MoveFileW((t / "foto.jpg_temp_.jpg").c_str(), (t / "foto.jpg").c_str()));
  EXPECT_EQ(t.read("foto.jpg"), "new");
  EXPECT_EQ(t.entries(), 1u);

  EXPECT_FALSE(DeleteFileW((t / "foto.jpg_temp_.jpg").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(MoveFileW((t / "none").c_str(), (t / "other").c_str()));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

  t.write("b", "bee");
  // With this flag the target is replaced in one call, without a delete before it.
  EXPECT_TRUE(MoveFileExW((t / "b").c_str(), (t / "foto.jpg").c_str(), MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(t.read("foto.jpg"), "bee");
  EXPECT_FALSE(t.exists("b"));
}

TEST(FilesOps, CopyNeverLosesTheSourceOrLeavesHalfFiles) {
  TempFolder t;
  t.write("a", std::string(200000, 'a'));
  t.write("b", "bbb");
  // TRUE means fail if the target exists. The error is ERROR_FILE_EXISTS here, while a refused
  // move reports ERROR_ALREADY_EXISTS.
  EXPECT_FALSE(CopyFileW((t / "a").c_str(), (t / "b").c_str(), TRUE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  EXPECT_EQ(t.read("b"), "bbb");
  // The copy carries the source's time of last change.
  const struct timespec long_ago[2] = {{1000000000, 0}, {1000000000, 0}};
  // A time in 2001 cannot be mistaken for the moment of copying, so finding it on the copy proves
  // it was carried over.
  ASSERT_EQ(utimensat(AT_FDCWD, (t.path() + "/a").c_str(), long_ago, 0), 0);
  EXPECT_TRUE(CopyFileW((t / "a").c_str(), (t / "b").c_str(), FALSE));
  EXPECT_EQ(t.read("b"), std::string(200000, 'a'));
  struct stat copied {};
  ASSERT_EQ(stat((t.path() + "/b").c_str(), &copied), 0);
  EXPECT_EQ(copied.st_mtim.tv_sec, 1000000000);
  EXPECT_TRUE(CopyFileW((t / "a").c_str(), (t / "c").c_str(), TRUE));
  EXPECT_EQ(t.read("c").size(), 200000u);
  // Onto itself the copy would destroy its own source.
  EXPECT_FALSE(CopyFileW((t / "a").c_str(), (t / "a").c_str(), FALSE));
  EXPECT_EQ(t.read("a").size(), 200000u);
  EXPECT_FALSE(CopyFileW((t / "missing").c_str(), (t / "d").c_str(), FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  EXPECT_FALSE(CopyFileW((t / "a").c_str(), (t / "no/such/folder").c_str(), FALSE));
  EXPECT_EQ(t.entries(), 3u);  // no temporary copies left behind
}

TEST(FilesOpen, SizeTimesAndContents) {
  TempFolder t;
  t.write("f.jpg", std::string(1234, 'x'));
  // Access 0 asks for neither reading nor writing, yet size and times can be queried through the
  // handle.
  HANDLE h = CreateFileW((t / "f.jpg").c_str(), 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  // Starts non-zero so that the check below shows the call really wrote the high half.
  DWORD high = 7;
  EXPECT_EQ(GetFileSize(h, &high), 1234u);
  EXPECT_EQ(high, 0u);
  LARGE_INTEGER size{};
  EXPECT_TRUE(GetFileSizeEx(h, &size));
  EXPECT_EQ(size.QuadPart, 1234);
  FILETIME created, accessed, written;
  ASSERT_TRUE(GetFileTime(h, &created, &accessed, &written));
  struct stat st;
  ASSERT_EQ(stat((t.path() + "/f.jpg").c_str(), &st), 0);
  // Nanoseconds are divided down to whole seconds, the unit of st_mtime.
  EXPECT_EQ(platform::unix_ns_from_filetime(written) / 1000000000, st.st_mtime);
  SYSTEMTIME s;
  ASSERT_TRUE(FileTimeToSystemTime(&written, &s));
  struct tm utc;
  gmtime_r(&st.st_mtime, &utc);
  EXPECT_EQ(s.wYear, utc.tm_year + 1900);
  EXPECT_EQ(s.wHour, utc.tm_hour);
  EXPECT_EQ(s.wMinute, utc.tm_min);
  // Attributes only: no reading.
  char byte;
  DWORD n;
  EXPECT_FALSE(ReadFile(h, &byte, 1, &n, nullptr));
  EXPECT_TRUE(CloseHandle(h));
  // The handle is gone after the first close, so a second close and a size query must fail.
  EXPECT_FALSE(CloseHandle(h));
  EXPECT_EQ(GetFileSize(h, nullptr), INVALID_FILE_SIZE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));

  HANDLE w = CreateFileW((t / "new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
  ASSERT_NE(w, INVALID_HANDLE_VALUE);
  EXPECT_TRUE(WriteFile(w, "hello", 5, &n, nullptr));
  EXPECT_EQ(n, 5u);
  CloseHandle(w);
  EXPECT_EQ(CreateFileW((t / "new").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
  HANDLE r = CreateFileW((t / "new").c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  char buf[16] = {};
  // Asks for 16 bytes and gets 5. A short read at the end of the file is a success, and n says how
  // much of the buffer counts.
  EXPECT_TRUE(ReadFile(r, buf, sizeof buf, &n, nullptr));
  EXPECT_EQ(std::string(buf, n), "hello");
  CloseHandle(r);

  EXPECT_EQ(CreateFileW((t / "none").c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
  // A folder does not open as a file with these flags.
  EXPECT_EQ(CreateFileW(t.wide().c_str(), 0, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
}

TEST(FilesTime, BrokenDownAndLocal) {
  // 2024-02-29 13:45:30.250 UTC, a Thursday.
  int64_t ticks = (1709214330LL + 11644473600LL) * 10000000LL + 2500000;
  // The ticks are units of 100 ns since 1601: 11644473600 seconds lead up to 1970, and 2500000
  // ticks are the 250 ms. The first cast keeps the low 32 bits, the shift gives the high ones.
  FILETIME ft{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME s;
  ASSERT_TRUE(FileTimeToSystemTime(&ft, &s));
  EXPECT_EQ(s.wYear, 2024);
  EXPECT_EQ(s.wMonth, 2);
  EXPECT_EQ(s.wDay, 29);
  EXPECT_EQ(s.wDayOfWeek, 4);
  EXPECT_EQ(s.wHour, 13);
  EXPECT_EQ(s.wMinute, 45);
  EXPECT_EQ(s.wSecond, 30);
  EXPECT_EQ(s.wMilliseconds, 250);
  FILETIME back;
  ASSERT_TRUE(SystemTimeToFileTime(&s, &back));
  EXPECT_EQ(back.dwLowDateTime, ft.dwLowDateTime);
  EXPECT_EQ(back.dwHighDateTime, ft.dwHighDateTime);
  SYSTEMTIME bad = s;
  bad.wMonth = 2;
  // February 2024 has 29 days, so the 30th must be refused and not carried over into March.
  bad.wDay = 30;
  EXPECT_FALSE(SystemTimeToFileTime(&bad, &back));

  // Local time follows the zone's rule for that date.
  std::string old_tz = getenv("TZ") ? getenv("TZ") : "";
  // Kept apart from the value, because an empty TZ and a missing one are restored differently.
  bool had_tz = getenv("TZ") != nullptr;
  // In this notation CET-1 is one hour ahead of UTC. Summer time runs from the last Sunday in
  // March to the last Sunday in October, so the rule needs no zone files on the machine.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  tzset();
  // The third field is the weekday, left at 0; the dates are 15 January 12:00 and 1 July 12:05.
  // They become 13:00 and 14:05, as summer adds a second hour.
  SYSTEMTIME winter{2024, 1, 0, 15, 12, 0, 0, 0}, summer{2024, 7, 0, 1, 12, 5, 0, 0}, local;
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &winter, &local));
  EXPECT_EQ(local.wHour, 13);
  ASSERT_TRUE(SystemTimeToTzSpecificLocalTime(nullptr, &summer, &local));
  EXPECT_EQ(local.wHour, 14);
  EXPECT_EQ(local.wMinute, 5);
  EXPECT_EQ(local.wDay, 1);
  if (had_tz)
    setenv("TZ", old_tz.c_str(), 1);
  else
    unsetenv("TZ");
  // Makes the C library take up the restored zone for the tests that follow.
  tzset();
}

TEST(FilesProcess, CurrentModuleAndTemporaryFolders) {
  TempFolder t;
  WCHAR old[MAX_PATH];
  ASSERT_GT(GetCurrentDirectoryW(MAX_PATH, old), 0u);
  ASSERT_TRUE(SetCurrentDirectoryW(t.wide().c_str()));
  WCHAR cwd[MAX_PATH];
  // On success the length leaves out the terminating zero. A buffer that is too small gives the
  // size including it, and stays untouched.
  EXPECT_EQ(GetCurrentDirectoryW(MAX_PATH, cwd), t.wide().size());
  EXPECT_EQ(std::u16string(cwd), t.wide());
  WCHAR tiny[2] = {u'q', u'q'};
  EXPECT_EQ(GetCurrentDirectoryW(2, tiny), t.wide().size() + 1);  // the size needed
  EXPECT_EQ(tiny[0], u'q');
  // Relative names resolve against it.
  t.write("here.jpg", "1");
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(u"*.JPG", &fd);
  ASSERT_NE(h, INVALID_HANDLE_VALUE);
  EXPECT_EQ(std::u16string(fd.cFileName), u"here.jpg");
  FindClose(h);
  // Leaves the temporary folder before other tests resolve relative names against it.
  EXPECT_TRUE(SetCurrentDirectoryW(old));
  EXPECT_FALSE(SetCurrentDirectoryW((t / "missing").c_str()));

  WCHAR exe[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  ASSERT_GT(n, 0u);
  std::u16string path(exe, n);
  EXPECT_EQ(path[0], u'/');
  EXPECT_NE(path.find(u"platform_tests"), std::u16string::npos);
  // A shared library is named by an address inside it.
  n = GetModuleFileNameW(reinterpret_cast<HMODULE>(reinterpret_cast<void*>(&cairo_create)), exe, MAX_PATH);
  ASSERT_GT(n, 0u);
  EXPECT_NE(std::u16string(exe, n).find(u"libcairo"), std::u16string::npos) << to_utf8(exe);
  EXPECT_EQ(exe[0], u'/');
  WCHAR small[5];
  // Unlike the current directory call, this one cuts the path to fit: four characters and the
  // terminating zero, with the buffer size as result.
  EXPECT_EQ(GetModuleFileNameW(nullptr, small, 5), 5u);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
  EXPECT_EQ(std::u16string(small), path.substr(0, 4));

  WCHAR temp[MAX_PATH];
  n = GetTempPathW(MAX_PATH, temp);
  ASSERT_GT(n, 0u);
  // The path ends in a slash, so a file name can be appended directly.
  EXPECT_EQ(temp[n - 1], u'/');
  EXPECT_NE(GetFileAttributesW(temp) & FILE_ATTRIBUTE_DIRECTORY, 0u);
}

}  // namespace
