// A registry store of its own for each test: XDG_CONFIG_HOME points at a fresh
// temporary folder for the test's duration. And what tests of the programs
// that keep settings share: a hand-edited store, a folder that cannot be
// written.
#pragma once
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <platform/registry.h>
#include <platform/user.h>

#include "backend/headless/headless_backend.h"
#include "unwritable.h"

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

// A folder nobody may create files in while it lives, the superuser included.
class UnwritableFolder : public program_test::Unwritable {
 public:
  explicit UnwritableFolder(std::string dir) : Unwritable(std::move(dir), 0555) {}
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

// OK in a program's settings dialog (a class with Create and m_chybaUlozeni)
// when the store cannot be written: the save fails, and one box with the
// program's title says so. Call it in a RegistryTest.
template <class Dialog>
void expect_ok_reports_unsaved_settings(const std::string& config_dir, const char16_t* title) {
  std::ofstream(config_dir + "/varneta") << "not a folder";  // where the store's folder should be
  auto own = platform::create_headless_backend();
  auto* headless = dynamic_cast<platform::HeadlessBackend*>(own.get());
  ASSERT_NE(headless, nullptr);
  auto previous = platform::set_backend(std::move(own));
  {
    Dialog dialog;
    HWND hwnd = dialog.Create(nullptr);
    ASSERT_NE(hwnd, nullptr);
    SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, 0), 0);
    EXPECT_TRUE(FAILED(dialog.m_chybaUlozeni));
    ASSERT_EQ(headless->message_boxes().size(), 1u);
    const auto& box = headless->message_boxes()[0];
    EXPECT_EQ(box.caption, title);
    EXPECT_EQ(box.text, u"Nastavení se nepodařilo uložit");
    EXPECT_EQ(box.style, UINT(MB_ICONERROR | MB_SETFOREGROUND));
    DestroyWindow(hwnd);
  }
  platform::set_backend(std::move(previous));
}
