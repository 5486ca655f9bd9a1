// A registry store of its own for each test: XDG_CONFIG_HOME points at a fresh
// temporary folder for the test's duration. And what tests of the programs
// that keep settings share: a hand-edited store, a folder that cannot be
// written.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <platform/registry.h>

// The string value `name` (null: the default value) of HKEY_CLASSES_ROOT\path:
// "<missing>" without the key, "<no value>" without a string value there.
inline std::u16string class_root_text(const char16_t* path, const char16_t* name = nullptr) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return u"<missing>";
  WCHAR buf[MAX_PATH] = {};
  DWORD size = sizeof buf, type = 0;
  LONG e = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(h);
  return e == ERROR_SUCCESS && type == REG_SZ ? std::u16string(buf) : u"<no value>";
}

// A store as people leave it: an old header, comments, another program's key
// and the context-menu handler's registration, values written by hand and
// each kind of line nobody can read (a nine-digit dword, bad hex, a text that
// does not close, bare words, a key line that does not close, with a value
// under it that belongs to no key).
inline const std::string kHandWrittenStore =
    "REGEDIT4\r\n"
    "\r\n"
    "; Settings of several programs, edited by hand.\r\n"
    "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Screensaver]\r\n"
    "\"slozka\"=\"/home/u/Obr\xC3\xA1zky\"\r\n"
    "\"interval\"=dword:0000000c ; twelve seconds\r\n"
    "\"barvaPozadi\"=dword:102030\r\n"
    "\"jine\"=hex:01,02\r\n"
    "\r\n"
    "[HKEY_CLASSES_ROOT\\CLSID\\{6C3B1F5A-1E52-4F4B-9E3D-0A1B2C3D4E5F}\\InprocServer32]\r\n"
    "@=\"/usr/lib/varneta/slidemenu.so\"\r\n"
    "\"ThreadingModel\"=\"Apartment\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\Software\\Varneta\\Demo\\Slideshow]\r\n"
    "\"interval\"=dword:00000009 ; nine seconds\r\n"
    "\"barvaPozadi\"=dword:123456789\r\n"
    "\"cyklickyOpakovat\"=hex:zz\r\n"
    "\"poznamka\"=\"never closes\r\n"
    "bare words\r\n"
    "[HKEY_CURRENT_USER\\Software\\Unclosed\r\n"
    "\"a\"=dword:00000001\r\n";

// A folder nobody may create files in while it lives, the superuser included
// (who ignores permission bits, but not an immutable folder).
class UnwritableFolder {
 public:
  explicit UnwritableFolder(std::string dir) : dir_(std::move(dir)) {
    chmod(dir_.c_str(), 0555);
    if (geteuid() == 0) set_immutable(true);
    const std::string probe = dir_ + "/.probe";
    int fd = open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    works_ = fd < 0;
    if (fd >= 0) close(fd), unlink(probe.c_str());
  }
  ~UnwritableFolder() {
    if (geteuid() == 0) set_immutable(false);
    chmod(dir_.c_str(), 0755);
  }
  UnwritableFolder(const UnwritableFolder&) = delete;
  UnwritableFolder& operator=(const UnwritableFolder&) = delete;
  // False when the file system lets files be made in it all the same.
  bool works() const { return works_; }

 private:
  void set_immutable(bool on) {
    int fd = open(dir_.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
      flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
      ioctl(fd, FS_IOC_SETFLAGS, &flags);
    }
    close(fd);
  }
  std::string dir_;
  bool works_ = false;
};

class RegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/registry_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    dir_ = tmpl;
    const char* old = getenv("XDG_CONFIG_HOME");
    had_old_ = old != nullptr;
    if (old) old_ = old;
    setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
  }
  void TearDown() override {
    if (had_old_)
      setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
    else
      unsetenv("XDG_CONFIG_HOME");
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  std::string store_file() const { return dir_ + "/varneta/registry.reg"; }
  std::string read_store_file() const {
    std::ifstream in(store_file(), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void write_store_file(const std::string& text) const {
    std::filesystem::create_directories(dir_ + "/varneta");
    std::ofstream(store_file(), std::ios::binary) << text;
  }

  std::string dir_;

 private:
  bool had_old_ = false;
  std::string old_;
};
