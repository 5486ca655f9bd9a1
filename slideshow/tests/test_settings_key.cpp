// The settings store: values read as raw 4-byte numbers, written as REG_DWORD.
#include <gtest/gtest.h>

#include <platform/registry.h>

#include "registry_fixture.h"
#include "show/settings_key.h"

namespace {

// Loads, saves and the raw registry calls below all name this one path, so what one side writes
// the other reads.
constexpr LPCWSTR kKey = u"Software\\Varneta\\Demo\\Slideshow";

// put and get go straight to the registry calls, so a test can plant or inspect a value without
// relying on load_settings or save_settings.
class SettingsStore : public RegistryTest {
 protected:
  // Creates the key when it is absent and stores the bytes as given, whatever the type says. A
  // failed ASSERT here leaves just this helper; the calling test runs on.
  void put(LPCWSTR name, DWORD type, std::vector<BYTE> bytes) {
    HKEY key;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr), ERROR_SUCCESS);
    ASSERT_EQ(RegSetValueExW(key, name, 0, type, bytes.data(), static_cast<DWORD>(bytes.size())), ERROR_SUCCESS);
    RegCloseKey(key);
  }
  // Type and bytes of a value; type 0 and nothing when it is absent.
  std::pair<DWORD, std::vector<BYTE>> get(LPCWSTR name) {
    HKEY key;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return {};
    DWORD type = 0, size = 64;
    std::vector<BYTE> bytes(64);
    // A value longer than the 64-byte buffer fails here too and comes back like an absent one.
    if (RegQueryValueExW(key, name, nullptr, &type, bytes.data(), &size) != ERROR_SUCCESS) size = 0, type = 0;
    RegCloseKey(key);
    bytes.resize(size);
    return {type, bytes};
  }
};

TEST_F(SettingsStore, FirstLoadCreatesTheEmptyKeyAndKeepsDefaults) {
  DWORD colour = 0x123456, interval = 5, repeat = 0;
  slideshow::load_settings(kKey, {{u"barvaPozadi", &colour}, {u"interval", &interval}, {u"cyklickyOpakovat", &repeat}});
  EXPECT_EQ(colour, 0x123456u);
  EXPECT_EQ(interval, 5u);
  EXPECT_EQ(repeat, 0u);
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  WCHAR name[32];
  DWORD chars = 32;
  // Opening the key proved that it exists; no item at index 0 proves that the load wrote no
  // defaults into it.
  EXPECT_EQ(RegEnumValueW(key, 0, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_NO_MORE_ITEMS);
  RegCloseKey(key);
}

TEST_F(SettingsStore, ValuesAreRawLittleEndianBytesOfAtMostFour) {
  struct Case {
    const char* what;
    DWORD type;
    std::vector<BYTE> bytes;
    // The sentinel 77 differs from the other expected results, so a value taken as 0 ("no bytes")
    // is told apart from one that was refused. The first case reads 10 27 00 00 as 0x2710, which
    // is 10000.
    DWORD expected;  // 77: left as it was
  } cases[] = {
      {"a DWORD", REG_DWORD, {0x10, 0x27, 0, 0}, 10000},
      {"the text 5 with its terminator", REG_SZ, {'5', 0, 0, 0}, 53},
      {"two bytes, zero-extended", REG_BINARY, {0x34, 0x12}, 0x1234},
      {"no bytes", REG_BINARY, {}, 0},
      {"five bytes do not fit", REG_BINARY, {1, 2, 3, 4, 5}, 77},
      {"a longer text", REG_SZ, {'1', 0, '0', 0, 0, 0}, 77},
  };
  for (const Case& c : cases) {
    put(u"interval", c.type, c.bytes);
    // Set afresh for each case, since put overwrites the same value and an earlier result would
    // hide a refused one.
    DWORD interval = 77;
    slideshow::load_settings(kKey, {{u"interval", &interval}});
    EXPECT_EQ(interval, c.expected) << c.what;
  }
}

TEST_F(SettingsStore, SaveWritesFourByteDwordsInOrder) {
  DWORD colour = 0x00A0B0C0, interval = 999, repeat = 1;
  slideshow::save_settings(kKey, {{u"barvaPozadi", &colour}, {u"interval", &interval}, {u"cyklickyOpakovat", &repeat}});
  EXPECT_EQ(get(u"barvaPozadi"), (std::pair<DWORD, std::vector<BYTE>>{REG_DWORD, {0xC0, 0xB0, 0xA0, 0}}));
  // 999 is 0x3E7, stored low byte first as E7 03 00 00.
  EXPECT_EQ(get(u"interval"), (std::pair<DWORD, std::vector<BYTE>>{REG_DWORD, {0xE7, 0x03, 0, 0}}));
  EXPECT_EQ(get(u"cyklickyOpakovat"), (std::pair<DWORD, std::vector<BYTE>>{REG_DWORD, {1, 0, 0, 0}}));
  HKEY key;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key), ERROR_SUCCESS);
  const char16_t* order[] = {u"barvaPozadi", u"interval", u"cyklickyOpakovat"};
  for (DWORD i = 0; i < 3; ++i) {
    WCHAR name[32];
    // The call replaces the buffer size with the name's length, so it has to be set again for each
    // index.
    DWORD chars = 32;
    ASSERT_EQ(RegEnumValueW(key, i, name, &chars, nullptr, nullptr, nullptr, nullptr), ERROR_SUCCESS);
    EXPECT_EQ(std::u16string(name), std::u16string(order[i]));
  }
  RegCloseKey(key);
}

TEST_F(SettingsStore, AStoreThatCannotBeWrittenReadsAsEmptyAndASaveRaises) {
  // A file where the store's folder should be: the key cannot be created.
  std::ofstream(dir_ + "/varneta") << "not a folder";
  DWORD interval = 5;
  slideshow::load_settings(kKey, {{u"interval", &interval}});
  EXPECT_EQ(interval, 5u);
  // Caught by hand because both the exception's code and the thread's last error are checked.
  try {
    slideshow::save_settings(kKey, {{u"interval", &interval}});
    FAIL() << "no exception";
  } catch (const CAtlException& e) {
    EXPECT_TRUE(FAILED(e.m_hr));
    EXPECT_NE(GetLastError(), 0u);
  }
}

TEST_F(SettingsStore, AReadOnlyStoreIsReadAsItIs) {
  put(u"interval", REG_DWORD, {12, 0, 0, 0});
  // Made after put, which still has to write into this folder.
  UnwritableFolder folder(dir_ + "/varneta");
  if (!folder.works()) GTEST_SKIP() << "this file system lets files be made in a read-only folder";
  DWORD interval = 5, colour = 7;
  slideshow::load_settings(kKey, {{u"interval", &interval}, {u"barvaPozadi", &colour}});
  EXPECT_EQ(interval, 12u);
  EXPECT_EQ(colour, 7u);
  // Saving what is stored already writes nothing, so nothing fails.
  EXPECT_NO_THROW(slideshow::save_settings(kKey, {{u"interval", &interval}}));
  // A value that differs from the stored 12 forces a real write, and that one fails.
  interval = 13;
  EXPECT_THROW(slideshow::save_settings(kKey, {{u"interval", &interval}}), CAtlException);
}

}  // namespace
