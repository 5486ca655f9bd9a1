// A registry store of its own for each test: XDG_CONFIG_HOME points at a fresh
// temporary folder for the test's duration.
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>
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
