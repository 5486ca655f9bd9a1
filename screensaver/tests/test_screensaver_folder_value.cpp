// The folder setting in the registry: text with its zero, and what a value
// of another kind does.
#include <gtest/gtest.h>

#include "registry_fixture.h"
#include "saver/folder_value.h"

namespace {

constexpr LPCWSTR kKey = u"Software\\Varneta\\Demo\\Screensaver";

class FolderValue : public RegistryTest {};

TEST_F(FolderValue, IsWrittenAsTextWithItsZeroAndReadBack) {
  {
    slideshow::SettingsKey key(kKey);
    screensaver::write_folder(key, u"slozka", u"/home/jana/Obrázky");
    key.Close();
  }
  HKEY raw;
  // The value is checked through the registry functions themselves, so an error shared by
  // read_folder and write_folder cannot hide.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &raw), ERROR_SUCCESS);
  DWORD type = 0, size = 0;
  ASSERT_EQ(RegQueryValueExW(raw, u"slozka", nullptr, &type, nullptr, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  // The path has 18 UTF-16 units, the accented letter being one of them; with the zero that makes
  // 19 units, or 38 bytes.
  EXPECT_EQ(size, 2u * (18 + 1));
  RegCloseKey(raw);

  slideshow::SettingsKey key(kKey);
  CString folder = u"unchanged";
  EXPECT_TRUE(screensaver::read_folder(key, u"slozka", &folder));
  EXPECT_EQ(std::u16string(folder), u"/home/jana/Obrázky");
  // Absent: the member keeps its value.
  CString other = u"default";
  EXPECT_FALSE(screensaver::read_folder(key, u"jina", &other));
  EXPECT_EQ(std::u16string(other), u"default");
  key.Close();
}

TEST_F(FolderValue, TextEndsAtTheFirstZeroAndUnterminatedDataStillEnd) {
  HKEY raw;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_WRITE, nullptr, &raw, nullptr),
            ERROR_SUCCESS);
  // Holds six units, 12 bytes: "/a", a zero, "/b" and the literal's own zero. Passing sizeof
  // stores them all, where a string length would stop after "/a".
  const WCHAR two[] = u"/a\0/b";
  ASSERT_EQ(RegSetValueExW(raw, u"dve", 0, REG_SZ, reinterpret_cast<const BYTE*>(two), sizeof two), ERROR_SUCCESS);
  // Three characters without a zero, and an odd last byte.
  const BYTE open[] = {'/', 0, 'x', 0, 'y', 0, 'z'};
  // Seven bytes make read_folder allocate (7 + 1) / 2 + 1 = 5 units. The lone last byte is
  // completed by a zero already in the buffer and reads as "z", and the fifth unit ends the text.
  ASSERT_EQ(RegSetValueExW(raw, u"otevrena", 0, REG_SZ, open, sizeof open), ERROR_SUCCESS);
  RegCloseKey(raw);

  slideshow::SettingsKey key(kKey);
  CString folder;
  EXPECT_TRUE(screensaver::read_folder(key, u"dve", &folder));
  EXPECT_EQ(std::u16string(folder), u"/a");
  EXPECT_TRUE(screensaver::read_folder(key, u"otevrena", &folder));
  EXPECT_EQ(std::u16string(folder), u"/xyz");
  key.Close();
}

TEST_F(FolderValue, AValueThatIsNotTextRaisesAndLeavesTheMember) {
  {
    slideshow::SettingsKey key(kKey);
    key.WriteDword(u"slozka", 7);
    key.Close();
  }
  slideshow::SettingsKey key(kKey);
  CString folder = u"/kept";
  // Starts as success, so a call that does not raise fails the comparison below.
  HRESULT raised = S_OK;
  try {
    // The type is checked before anything is assigned to the output, which is why "/kept"
    // survives.
    screensaver::read_folder(key, u"slozka", &folder);
  } catch (const CAtlException& e) {
    raised = e.m_hr;
  }
  EXPECT_EQ(raised, HRESULT_FROM_WIN32(ERROR_INVALID_DATA));
  EXPECT_EQ(std::u16string(folder), u"/kept");
}

}  // namespace
