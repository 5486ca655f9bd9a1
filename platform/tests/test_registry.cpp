/*
 * Drives the registry calls against a text store file, in both directions: values set through the
 * API are looked for in the file, and files written by hand are read back through the API. The
 * fixture supplies the folder dir_ and the store's path in it. The parsed store is kept between
 * calls and read again when the file has changed, so edits made behind the API's back are seen.
 * Damaged, unreadable, linked and concurrently written stores are covered, mainly to show that no
 * content is lost.
 */
#include <gtest/gtest.h>
#include <platform/registry.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>

#include <cstring>
#include <fstream>
#include <string>

#include "registry/reg_file.h"
#include "registry_fixture.h"

namespace {
const WCHAR kSlideshow[] = u"Software\\Varneta\\Demo\\Slideshow";

// Opens the key when it is already there, so tests also use it to reopen one. A failure is
// recorded but does not stop the test, and null is then returned.
HKEY create(const WCHAR* path, DWORD* disposition = nullptr, REGSAM access = KEY_READ | KEY_WRITE) {
  HKEY key = nullptr;
  EXPECT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access, nullptr, &key,
                            disposition),
            ERROR_SUCCESS);
  return key;
}

// Returns the error unchecked, because some tests expect the write to be refused.
LONG set_dword(HKEY key, const WCHAR* name, DWORD v) {
  return RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&v), sizeof v);
}

// The settings reader's pattern: ask for the size, then read into a 4-byte
// buffer set to 0; only when both succeed is the number taken.
bool read_number(HKEY key, const WCHAR* name, DWORD* out) {
  // The type is never asked for, so a string of up to four bytes is taken as a number too.
  DWORD size = 0;
  if (RegQueryValueExW(key, name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return false;
  // A value shorter than four bytes fills only the first ones; the zeros set here make up the
  // rest.
  DWORD v = 0;
  size = sizeof v;
  if (RegQueryValueExW(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(&v), &size) != ERROR_SUCCESS)
    return false;
  *out = v;
  return true;
}
}  // namespace

TEST_F(RegistryTest, ValuesRoundTripThroughTheFile) {
  DWORD disposition = 0;
  HKEY key = create(kSlideshow, &disposition);
  EXPECT_EQ(disposition, REG_CREATED_NEW_KEY);
  // The first open already leaves the empty key in the file.
  EXPECT_NE(read_store_file().find("[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n"), std::string::npos);
  struct stat st;
  // The mode is checked now and again after the later writes, since saving must not widen the
  // access to the file.
  ASSERT_EQ(stat(store_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  ASSERT_EQ(set_dword(key, u"interval", 10), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key, u"cyklickyOpakovat", 1), ERROR_SUCCESS);
  const WCHAR folder[] = u"/home/uživatel/Obrázky";
  // sizeof counts the terminator, so the size read back below must include it as well.
  ASSERT_EQ(RegSetValueExW(key, u"slozka", 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), sizeof folder),
            ERROR_SUCCESS);
  const BYTE blob[] = {0, 1, 2, 0xFF};
  // A type outside the standard ones has to come back unchanged, with its bytes.
  ASSERT_EQ(RegSetValueExW(key, u"blob", 0, 0x99, blob, sizeof blob), ERROR_SUCCESS);
  ASSERT_EQ(RegSetValueExW(key, u"empty", 0, REG_BINARY, nullptr, 0), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key, u"INTERVAL", 7), ERROR_SUCCESS);  // names ignore case: replaces
  ASSERT_EQ(RegCloseKey(key), ERROR_SUCCESS);

  const std::string text = read_store_file();
  EXPECT_EQ(text.substr(0, text.find('\n')), "Windows Registry Editor Version 5.00");
  // The name keeps its first spelling although the last write said INTERVAL; only the number
  // changed. The line breaks around the pattern make it match a whole line.
  EXPECT_NE(text.find("\n\"interval\"=dword:00000007\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\"cyklickyOpakovat\"=dword:00000001\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n\"slozka\"=\"/home/uživatel/Obrázky\"\n"), std::string::npos) << text;
  ASSERT_EQ(stat(store_file().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  // Other letter case and a trailing backslash still name the same key, so it is opened and not
  // made anew.
  key = create(u"software\\varneta\\DEMO\\slideshow\\", &disposition);
  EXPECT_EQ(disposition, REG_OPENED_EXISTING_KEY);
  DWORD n = 0;
  EXPECT_TRUE(read_number(key, u"interval", &n));
  EXPECT_EQ(n, 7u);
  WCHAR buf[64] = {};
  DWORD type = 0, size = sizeof buf;
  ASSERT_EQ(RegQueryValueExW(key, u"slozka", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_SZ);
  EXPECT_EQ(size, sizeof folder);
  EXPECT_EQ(std::u16string(buf), folder);
  BYTE got[8] = {};
  size = sizeof got;
  ASSERT_EQ(RegQueryValueExW(key, u"blob", nullptr, &type, got, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, 0x99u);
  EXPECT_EQ(size, 4u);
  EXPECT_EQ(memcmp(got, blob, 4), 0);
  // Any size other than 0 will do here: it shows that the call really stores the 0 of an empty
  // value.
  size = 5;
  ASSERT_EQ(RegQueryValueExW(key, u"empty", nullptr, &type, got, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(type, REG_BINARY);

  ASSERT_EQ(RegDeleteValueW(key, u"blob"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteValueW(key, u"blob"), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegQueryValueExW(key, u"blob", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegCloseKey(key), ERROR_SUCCESS);
}

TEST_F(RegistryTest, SizeQueryThenRead) {
  HKEY key = create(kSlideshow);
  const BYTE six[] = {1, 2, 3, 4, 5, 6};
  ASSERT_EQ(RegSetValueExW(key, u"six", 0, REG_BINARY, six, sizeof six), ERROR_SUCCESS);

  // A null data pointer asks for size and type only.
  DWORD type = 0, size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(type, REG_BINARY);
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);  // exists

  // Longer than the buffer: fails, tells the size, leaves the buffer alone.
  DWORD v = 0xAAAAAAAA;
  // The size goes in as the room available and comes out as the room needed, so it must be set
  // again before each read.
  size = sizeof v;
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, &type, reinterpret_cast<BYTE*>(&v), &size), ERROR_MORE_DATA);
  EXPECT_EQ(size, 6u);
  EXPECT_EQ(v, 0xAAAAAAAAu);
  // The error is left for GetLastError as well as returned.
  EXPECT_EQ(GetLastError(), DWORD(ERROR_MORE_DATA));
  // read_number touches its output only on success, so 99 survives: the size query passes with 6,
  // then the read into 4 bytes fails.
  DWORD n = 99;
  EXPECT_FALSE(read_number(key, u"six", &n));
  EXPECT_EQ(n, 99u);

  EXPECT_EQ(RegQueryValueExW(key, u"missing", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  // A buffer without a size is refused, as the call could not know how much fits.
  EXPECT_EQ(RegQueryValueExW(key, u"six", nullptr, nullptr, reinterpret_cast<BYTE*>(&v), nullptr),
            ERROR_INVALID_PARAMETER);
  RegCloseKey(key);
}

TEST_F(RegistryTest, TextFiveReadAsANumberIs53) {
  // As written by a program (raw UTF-16 with terminator) and as typed by hand.
  for (const char* form : {"hex(1):35,00,00,00", "\"5\""}) {
    // Both forms stand for the same four bytes, 35 00 00 00: the character 5 and its terminator.
    // Read as a little-endian number that is 0x35, or 53. The second pass also needs the rewritten
    // file to be noticed.
    write_store_file(std::string("Windows Registry Editor Version 5.00\n\n"
                                 "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n\"interval\"=") +
                     form + "\n");
    HKEY key = create(kSlideshow);
    DWORD type = 0, size = 0;
    EXPECT_EQ(RegQueryValueExW(key, u"interval", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_EQ(size, 4u);
    DWORD n = 0;
    EXPECT_TRUE(read_number(key, u"interval", &n)) << form;
    EXPECT_EQ(n, 53u) << form;
    RegCloseKey(key);
  }
  // Two bytes without a terminator are kept as two bytes.
  HKEY key = create(kSlideshow);
  // Only 35 00 is stored this time; the number is still 53 because read_number starts from zero.
  ASSERT_EQ(RegSetValueExW(key, u"interval", 0, REG_SZ, reinterpret_cast<const BYTE*>(u"5"), 2), ERROR_SUCCESS);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"interval", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(size, 2u);
  DWORD n = 0;
  EXPECT_TRUE(read_number(key, u"interval", &n));
  EXPECT_EQ(n, 53u);
  RegCloseKey(key);
}

TEST_F(RegistryTest, BadHandlesAndMissingKeys) {
  // A made-up value that no call returned; it has to be recognised as no handle and not followed
  // as a pointer.
  HKEY key = reinterpret_cast<HKEY>(uintptr_t(0x1234));
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"x", nullptr, nullptr, nullptr, &size), ERROR_INVALID_HANDLE);
  EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
  EXPECT_EQ(set_dword(key, u"x", 1), ERROR_INVALID_HANDLE);
  EXPECT_EQ(RegCloseKey(key), ERROR_INVALID_HANDLE);

  HKEY opened = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Nothing", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  // Creating the deeper key is enough to make Software\A openable too, in any letter case.
  HKEY made = create(u"Software\\A\\B");
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\a", 0, KEY_READ, &opened), ERROR_SUCCESS);  // implied
  EXPECT_EQ(set_dword(opened, u"x", 1), ERROR_ACCESS_DENIED);  // opened for reading only
  HKEY child = nullptr;
  // Access belongs to each handle: the child may be written although the handle it was opened
  // through is read-only.
  ASSERT_EQ(RegOpenKeyExW(opened, u"b", 0, KEY_ALL_ACCESS, &child), ERROR_SUCCESS);  // relative to a key
  EXPECT_EQ(set_dword(child, u"x", 1), ERROR_SUCCESS);
  DWORD n = 0;
  // made and child are separate handles to one key, so a value set through one is seen through the
  // other.
  EXPECT_TRUE(read_number(made, u"x", &n));
  EXPECT_EQ(n, 1u);
  EXPECT_EQ(RegCloseKey(child), ERROR_SUCCESS);
  EXPECT_EQ(RegCloseKey(child), ERROR_INVALID_HANDLE);  // closed once only
  RegCloseKey(opened);
  RegCloseKey(made);

  // The classes root is a tree of its own.
  HKEY cls = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, u"jpegfile\\Shellex", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &cls,
                            nullptr),
            ERROR_SUCCESS);
  RegCloseKey(cls);
  // The same name under the other root must not be found.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"jpegfile", 0, KEY_READ, &opened), ERROR_FILE_NOT_FOUND);
  EXPECT_NE(read_store_file().find("[HKEY_CLASSES_ROOT\\jpegfile\\Shellex]"), std::string::npos);
}

TEST_F(RegistryTest, LinesThatCannotBeReadSurviveAWrite) {
  // In turn: a key line without its closing bracket, hex digits that are none, a string that never
  // ends, and a file without the header line.
  const std::string cases[] = {
      "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\Software\n\"a\"=dword:1\n",
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n\"a\"=hex:zz\n",
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"never closes\n",
      "garbage\n\"a\"=dword:00000009\n",
  };
  for (const std::string& damaged : cases) {
    write_store_file(damaged);
    // Capturing starts before the key is created, since that is when the store is first read and
    // the complaint is printed.
    testing::internal::CaptureStderr();
    HKEY key = create(kSlideshow);
    DWORD n = 0;
    // The damaged file's value must not end up under the key being opened.
    EXPECT_FALSE(read_number(key, u"a", &n));
    EXPECT_FALSE(read_number(key, u"interval", &n));
    ASSERT_EQ(set_dword(key, u"interval", 9), ERROR_SUCCESS);
    const std::string report = testing::internal::GetCapturedStderr();
    // The key's block, then the value, after everything as it was.
    EXPECT_EQ(read_store_file(), damaged +
                                     "\n[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n"
                                     "\"interval\"=dword:00000009\n");
    EXPECT_TRUE(read_number(key, u"interval", &n));
    EXPECT_EQ(n, 9u);
    RegCloseKey(key);
    // Said once, naming the file and the line.
    EXPECT_NE(report.find(store_file() + ": line "), std::string::npos) << report;
    // The first line break is also the last character, so the report is exactly one line.
    EXPECT_EQ(report.find('\n'), report.size() - 1) << report;
    // Each case gets a fresh store path so the once-only report shows again.
    TearDown();
    SetUp();
  }
}

TEST_F(RegistryTest, AFileThatIsNotTextIsMovedAsideBeforeANewOneIsWritten) {
  // The explicit length 11 keeps the zero bytes, at which a plain literal would end. In the second
  // case a single byte that is not valid UTF-8 makes the whole file count as not text.
  const std::string cases[] = {
      std::string("\x89PNG\r\n\x1a\n\0\0\xff", 11),
      "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\X]\n\"a\"=\"Obr\xE1zky\"\n",  // Latin-1
  };
  for (const std::string& binary : cases) {
    write_store_file(binary);
    testing::internal::CaptureStderr();
    // Creating the key succeeds without writing here; the file is moved aside only by the first
    // value set.
    HKEY key = create(kSlideshow);
    DWORD n = 0;
    EXPECT_FALSE(read_number(key, u"interval", &n));
    EXPECT_EQ(read_store_file(), binary);  // opening and reading leave it as it was
    ASSERT_EQ(set_dword(key, u"interval", 9), ERROR_SUCCESS);
    const std::string report = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(read_number(key, u"interval", &n));
    EXPECT_EQ(n, 9u);
    RegCloseKey(key);
    // The header line is 36 characters long.
    EXPECT_EQ(read_store_file().substr(0, 36), "Windows Registry Editor Version 5.00");

    std::vector<std::string> aside;
    for (const auto& e : std::filesystem::directory_iterator(dir_ + "/varneta"))
      if (e.path().filename().string().starts_with("registry.reg.bad-")) aside.push_back(e.path());
    // Has to stop the test on failure, because aside[0] is used below.
    ASSERT_EQ(aside.size(), 1u);
    const std::string name = std::filesystem::path(aside[0]).filename();
    // The time in the name varies, so only its length is compared.
    EXPECT_EQ(name.size(), std::string("registry.reg.bad-YYYYmmdd-HHMMSS").size()) << name;
    std::ifstream in(aside[0], std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), binary);
    EXPECT_NE(report.find(aside[0]), std::string::npos) << report;  // says where it went
    TearDown();
    SetUp();
  }
}

TEST_F(RegistryTest, AFileThatCannotBeReadIsNeverWrittenOver) {
  write_store_file("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Mine]\n");
  // With no permissions the file exists but cannot be opened, which must not be mistaken for an
  // empty store: the next save would then replace its content.
  ASSERT_EQ(chmod(store_file().c_str(), 0), 0);
  // Permissions do not stop the superuser, so the failure cannot be produced then.
  if (geteuid() == 0) GTEST_SKIP() << "the superuser reads every file";
  HKEY key = nullptr;
  EXPECT_NE(RegCreateKeyExW(HKEY_CURRENT_USER, kSlideshow, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  // Reading is allowed again only so that the test can compare the content.
  chmod(store_file().c_str(), 0600);
  EXPECT_EQ(read_store_file(), "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\Mine]\n");
}

TEST_F(RegistryTest, ASymlinkedStoreIsWrittenThroughToItsTarget) {
  std::filesystem::create_directories(dir_ + "/dotfiles");
  std::filesystem::create_directories(dir_ + "/varneta");
  const std::string target = dir_ + "/dotfiles/registry.reg";
  // The temporary stream is closed at the end of the statement, so the text is in the file before
  // the store is opened.
  std::ofstream(target) << "Windows Registry Editor Version 5.00\n\n; kept\n";
  // The relative target is resolved from the link's own folder, varneta, not from the working
  // directory.
  std::filesystem::create_symlink("../dotfiles/registry.reg", store_file());
  HKEY key = create(kSlideshow);
  ASSERT_EQ(set_dword(key, u"interval", 4), ERROR_SUCCESS);
  RegCloseKey(key);
  // A rename onto the link's path would have put a plain file in its place and left the target
  // stale.
  EXPECT_TRUE(std::filesystem::is_symlink(store_file()));
  std::ifstream in(target);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "Windows Registry Editor Version 5.00\n\n; kept\n\n"
            "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\n\"interval\"=dword:00000004\n");
  // Nothing of the write is left beside the link or the target.
  for (const char* folder : {"/varneta", "/dotfiles"})
    for (const auto& e : std::filesystem::directory_iterator(dir_ + folder)) {
      const std::string name = e.path().filename();
      EXPECT_TRUE(name == "registry.reg" || name == "registry.reg.lock") << name;
    }
}

TEST_F(RegistryTest, StaleTemporaryFilesOfTheStoreAreRemovedByTheNextWriter) {
  write_store_file("Windows Registry Editor Version 5.00\n");
  const std::string folder = dir_ + "/varneta/";
  // As a writer killed before its rename leaves them, and files that only look alike.
  const char* stale[] = {"registry.reg.save-Ab3xYz", "registry.reg.save-000000"};
  const char* kept[] = {"registry.reg.bad-20260101-120000", "registry.reg.lock", "registry.reg.save-Ab3xY",
                        "registry.reg.save-Ab3xYz7", "registry.reg.save-Ab-xYz", "other.reg.save-Ab3xYz",
                        "registry.reg.backup", "registry.reg.Ab3xYz"};
  for (const char* name : stale) std::ofstream(folder + name) << "Windows Registry Editor Version 5.00\n[HKEY_CU";
  for (const char* name : kept) std::ofstream(folder + name) << "mine";
  // Dir123 fits the pattern, so only being a folder spares it.
  std::filesystem::create_directory(folder + "registry.reg.save-Dir123");  // not a file
  HKEY key = create(kSlideshow);  // the first write
  RegCloseKey(key);
  for (const char* name : stale) EXPECT_FALSE(std::filesystem::exists(folder + name)) << name;
  for (const char* name : kept) EXPECT_TRUE(std::filesystem::exists(folder + name)) << name;
  EXPECT_TRUE(std::filesystem::is_directory(folder + "registry.reg.save-Dir123"));
}

TEST_F(RegistryTest, TheStoreIsReadAgainOnlyWhenTheFileChanged) {
  write_store_file("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"n\"=dword:00000001\n");
  // Held through the next call, so that equal addresses mean the same parse and not reused memory.
  auto first = platform::reg::load_store();
  EXPECT_EQ(platform::reg::load_store().get(), first.get());  // the same parse
  // Gives the first byte of the number, which is enough for the small values used here, or -1 when
  // the value is gone.
  auto value_of_n = [] {
    const auto* v = platform::reg::load_store()->doc.store().value(u"HKEY_CURRENT_USER\\A", u"n");
    return v ? int(v->data[0]) : -1;
  };
  // Another writer's rename: a new inode, though size and time may match.
  const std::string other = dir_ + "/varneta/other";
  std::ofstream(other) << "Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"n\"=dword:00000002\n";
  ASSERT_EQ(rename(other.c_str(), store_file().c_str()), 0);
  EXPECT_EQ(value_of_n(), 2);
  // Rewritten in place with another size.
  write_store_file("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"n\"=dword:3\n");
  EXPECT_EQ(value_of_n(), 3);
  // The same size in place: the time tells.
  write_store_file("Windows Registry Editor Version 5.00\n\n[HKEY_CURRENT_USER\\A]\n\"n\"=dword:4\n");
  // The access time is left alone and the modification time set to a fixed moment. Without this,
  // two quick writes of equal size might carry the same time and the change would go unnoticed.
  struct timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 123}};
  ASSERT_EQ(utimensat(AT_FDCWD, store_file().c_str(), times, 0), 0);
  EXPECT_EQ(value_of_n(), 4);
  // Our own write is what the next look-up sees, without reading it again.
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"A", 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
  ASSERT_EQ(set_dword(key, u"n", 5), ERROR_SUCCESS);
  RegCloseKey(key);
  // Taken after the write and compared below: further look-ups must not parse the file again.
  auto after = platform::reg::load_store();
  EXPECT_EQ(value_of_n(), 5);
  EXPECT_EQ(platform::reg::load_store().get(), after.get());
  // A removed file counts as a change too, and the store is then empty.
  std::filesystem::remove(store_file());
  EXPECT_EQ(value_of_n(), -1);
}

TEST_F(RegistryTest, UnreadableStoreIsTreatedAsEmpty) {
  std::filesystem::create_directories(store_file());  // a folder where the file should be
  // Opening still succeeds, with an empty store behind it; the failure shows only when a value has
  // to be saved.
  HKEY key = create(kSlideshow);
  DWORD size = 0;
  EXPECT_EQ(RegQueryValueExW(key, u"interval", nullptr, nullptr, nullptr, &size), ERROR_FILE_NOT_FOUND);
  EXPECT_NE(set_dword(key, u"interval", 1), ERROR_SUCCESS);  // cannot replace a folder, and says so
  RegCloseKey(key);
}

TEST_F(RegistryTest, StoreLocation) {
  EXPECT_EQ(platform::reg::store_path(), dir_ + "/varneta/registry.reg");
  const char* home = getenv("HOME");
  // Copied because setenv may invalidate the pointer from getenv.
  const std::string old_home = home ? home : "";
  setenv("XDG_CONFIG_HOME", "relative/dir", 1);  // not absolute: ignored
  // HOME points into the test's folder before anything is written, so the user's own settings are
  // not touched.
  setenv("HOME", dir_.c_str(), 1);
  EXPECT_EQ(platform::reg::store_path(), dir_ + "/.config/varneta/registry.reg");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(platform::reg::store_path(), dir_ + "/.config/varneta/registry.reg");
  // Creates the folders it needs.
  HKEY key = create(kSlideshow);
  EXPECT_EQ(set_dword(key, u"interval", 3), ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_TRUE(std::filesystem::exists(dir_ + "/.config/varneta/registry.reg"));
  // A HOME that was not set is removed again, not left as an empty string.
  if (home)
    setenv("HOME", old_home.c_str(), 1);
  else
    unsetenv("HOME");
}

// Both processes save into one file, each under its own key. If a save wrote back an older reading
// of the file, values of the other process would vanish, so all 80 must be found at the end.
TEST_F(RegistryTest, TwoProcessesSavingAtOnceKeepEachOthersValues) {
  constexpr int kValues = 40;
  // A starting gate: nothing is ever written to the pipe, and closing it releases the children.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  pid_t children[2];
  const WCHAR* keys[2] = {u"Software\\Race\\First", u"Software\\Race\\Second"};
  for (int c = 0; c < 2; ++c) {
    children[c] = fork();
    ASSERT_GE(children[c], 0);
    if (children[c] == 0) {
      // Each child drops its inherited write end; while one stays open anywhere, the read below
      // cannot see the end of the pipe.
      close(go[1]);
      char b;
      // A result of 0 means that the last write end was closed. The exit codes tell the steps
      // apart: 3 for the gate, 1 for the key, 2 for a value.
      if (read(go[0], &b, 1) != 0) _exit(3);  // wait until the parent lets both go
      HKEY key = nullptr;
      if (RegCreateKeyExW(HKEY_CURRENT_USER, keys[c], 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr))
        _exit(1);
      for (int i = 0; i < kValues; ++i) {
        // Two digits make the names v00 to v39; in the second child, i = 27 stores 1027 as v27.
        WCHAR name[8] = {u'v', WCHAR(u'0' + i / 10), WCHAR(u'0' + i % 10), 0};
        if (set_dword(key, name, DWORD(c * 1000 + i))) _exit(2);
      }
      // Leaves at once, so that the child neither runs the remaining tests nor the parent's
      // clean-up.
      _exit(0);
    }
  }
  close(go[0]);
  close(go[1]);  // both children start now
  for (pid_t child : children) {
    int status = 0;
    // Both children must have finished before the values are checked.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  }
  for (int c = 0; c < 2; ++c) {
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, keys[c], 0, KEY_READ, &key), ERROR_SUCCESS);
    for (int i = 0; i < kValues; ++i) {
      WCHAR name[8] = {u'v', WCHAR(u'0' + i / 10), WCHAR(u'0' + i % 10), 0};
      DWORD n = 0;
      EXPECT_TRUE(read_number(key, name, &n)) << c << " " << i;
      EXPECT_EQ(n, DWORD(c * 1000 + i));
    }
    RegCloseKey(key);
  }
}

TEST_F(RegistryTest, EnumerateAndDeleteKeys) {
  // Makes a key under the classes root; the caller closes the handle.
  auto make = [](const WCHAR* path) {
    HKEY k = nullptr;
    EXPECT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &k, nullptr),
              ERROR_SUCCESS);
    return k;
  };
  HKEY server = make(u"CLSID\\{1234}\\InprocServer32");
  const WCHAR model[] = u"Apartment";
  ASSERT_EQ(RegSetValueExW(server, u"ThreadingModel", 0, REG_SZ, reinterpret_cast<const BYTE*>(model), sizeof model),
            ERROR_SUCCESS);
  // A null name sets the key's default value. The 8 bytes are three characters and the terminator,
  // two bytes each.
  ASSERT_EQ(RegSetValueExW(server, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(u"lib"), 8), ERROR_SUCCESS);
  RegCloseKey(make(u"CLSID\\{1234}\\ProgID"));
  RegCloseKey(make(u"clsid\\{1234}\\progid"));  // same key
  RegCloseKey(make(u"CLSID\\{1234}\\Programmable"));

  HKEY cls = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{1234}", 0, KEY_READ, &cls), ERROR_SUCCESS);
  std::vector<std::u16string> names;
  WCHAR name[64];
  for (DWORD i = 0;; ++i) {
    // Set anew on each round: it goes in as the buffer's room in characters and comes out as the
    // name's length without the terminator.
    DWORD chars = 64;
    LONG e = RegEnumKeyExW(cls, i, name, &chars, nullptr, nullptr, nullptr, nullptr);
    if (e == ERROR_NO_MORE_ITEMS) break;
    ASSERT_EQ(e, ERROR_SUCCESS);
    EXPECT_EQ(chars, std::u16string(name).size());
    names.push_back(name);
  }
  // ProgID appears once and in its first spelling, although it was created twice.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"InprocServer32", u"ProgID", u"Programmable"}));
  DWORD chars = 5;  // "ProgID" and its terminator need 7
  EXPECT_EQ(RegEnumKeyExW(cls, 1, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);

  DWORD type = 0, size = sizeof name;
  chars = 64;
  // One buffer serves both results: the name goes to its start and the data to its second half,
  // from character 32.
  ASSERT_EQ(RegEnumValueW(server, 0, name, &chars, nullptr, &type, reinterpret_cast<BYTE*>(name + 32), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(std::u16string(name), u"ThreadingModel");
  EXPECT_EQ(std::u16string(name + 32), u"Apartment");
  chars = 64;
  // Without a data buffer the call still tells the size, as a plain query does.
  ASSERT_EQ(RegEnumValueW(server, 1, name, &chars, nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(chars, 0u);  // the default value has the empty name
  EXPECT_EQ(size, 8u);
  chars = 64;
  EXPECT_EQ(RegEnumValueW(server, 2, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);

  // A key with keys below it is not deleted alone; a leaf is.
  EXPECT_EQ(RegDeleteKeyW(HKEY_CLASSES_ROOT, u"CLSID\\{1234}"), ERROR_ACCESS_DENIED);
  // The handle was opened for reading only, yet a key below it may be deleted through it.
  EXPECT_EQ(RegDeleteKeyW(cls, u"Programmable"), ERROR_SUCCESS);
  EXPECT_EQ(RegDeleteKeyW(cls, u"Programmable"), ERROR_FILE_NOT_FOUND);
  // The whole class key goes; the key above it stays, though nothing else is in it.
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, u"CLSID\\{1234}"), ERROR_SUCCESS);
  HKEY probe = nullptr;
  EXPECT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{1234}\\ProgID", 0, KEY_READ, &probe), ERROR_FILE_NOT_FOUND);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID", 0, KEY_READ, &probe), ERROR_SUCCESS);
  // CLSID is still there but has no keys left below it, so index 0 is already past the end.
  chars = 64;
  EXPECT_EQ(RegEnumKeyExW(probe, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(probe);
  EXPECT_EQ(RegDeleteTreeW(HKEY_CLASSES_ROOT, nullptr), ERROR_ACCESS_DENIED);  // never a whole root
  // These handles outlive the keys they were opened on and still have to be closed.
  RegCloseKey(cls);
  RegCloseKey(server);
}
