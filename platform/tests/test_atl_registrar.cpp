/*
 * Runs registrar scripts against a registry store made for each test and reads the keys back.
 * Three tests share kScript, whose placeholders are filled from kMap; the last argument of
 * run_registrar_script chooses between registering (true) and unregistering (false). They seed
 * foreign keys first where they check what a script may delete and what it must leave. The last
 * test feeds in scripts that must fail without writing.
 */
#include <gtest/gtest.h>

#include <platform/atl_registrar.h>
#include <platform/registry.h>
#include <platform/utf.h>

#include "registry_fixture.h"

namespace {

class AtlRegistrar : public RegistryTest {
 protected:
  static bool exists(const WCHAR* path) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path, 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }
  // Missing parent keys are created along the way, so one call can seed a whole branch. A failed
  // assertion leaves only this helper, not the test that called it.
  static void create(const WCHAR* path) {
    HKEY h = nullptr;
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }
};

// The letters s, d and b mark string, dword and binary values, and a doubled apostrophe stands for
// one. NoRemove keys stay when unregistering, and ForceRemove keys are deleted with their contents
// both then and before they are written. A key with neither word goes only if nothing foreign is
// left in it.
const char16_t kScript[] = uR"(
HKCR
{
  NoRemove AppID
  {
    '%APPID%' = s 'Slidemenu'
    'Slidemenu.DLL'
    {
      val AppID = s '%APPID%'
    }
  }
  Varneta.Slidemenu.1 = s 'Varneta: it''s a test'
  {
    CLSID = s '{C1}'
  }
  NoRemove CLSID
  {
    ForceRemove {C1} = s 'Varneta: Slideshow ShellExtension'
    {
      InprocServer32 = s '%MODULE%'
      {
        val ThreadingModel = s 'Apartment'
      }
      val Count = d 0x10
      val Raw = b 0aFF
    }
  }
  NoRemove jpegfile
  {
    NoRemove Shellex
    {
      NoRemove ContextMenuHandlers
      {
        {C1}
      }
    }
  }
}
)";

// Names stand here without their percent signs: '%APPID%' in the script becomes {A1}.
const platform::RegistrarReplacements kMap = {{u"APPID", u"{A1}"}, {u"MODULE", u"/opt/x/slidemenu.so"}};

TEST_F(AtlRegistrar, RegistersKeysAndValues) {
  ASSERT_EQ(platform::run_registrar_script(kScript, kMap, true), S_OK);
  EXPECT_EQ(class_root_text(u"AppID\\{A1}"), u"Slidemenu");
  EXPECT_EQ(class_root_text(u"AppID\\Slidemenu.DLL", u"AppID"), u"{A1}");
  EXPECT_EQ(class_root_text(u"Varneta.Slidemenu.1"), u"Varneta: it's a test");
  EXPECT_EQ(class_root_text(u"Varneta.Slidemenu.1\\CLSID"), u"{C1}");
  EXPECT_EQ(class_root_text(u"CLSID\\{C1}\\InprocServer32"), u"/opt/x/slidemenu.so");
  EXPECT_EQ(class_root_text(u"CLSID\\{C1}\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_TRUE(exists(u"jpegfile\\Shellex\\ContextMenuHandlers\\{C1}"));

  HKEY h = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"CLSID\\{C1}", 0, KEY_READ, &h), ERROR_SUCCESS);
  DWORD count = 0, size = sizeof count, type = 0;
  EXPECT_EQ(RegQueryValueExW(h, u"Count", nullptr, &type, reinterpret_cast<BYTE*>(&count), &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_DWORD);
  // The script's 0x10 is read as hexadecimal, hence 16.
  EXPECT_EQ(count, 16u);
  BYTE raw[4] = {};
  // The query takes the buffer size in and gives the data size back, so the dword's size must be
  // replaced before the next call.
  size = sizeof raw;
  EXPECT_EQ(RegQueryValueExW(h, u"Raw", nullptr, &type, raw, &size), ERROR_SUCCESS);
  EXPECT_EQ(type, REG_BINARY);
  // Two hex digits make a byte, in either case: 0aFF is 0A and FF.
  EXPECT_EQ(size, 2u);
  EXPECT_EQ(raw[0], 0x0A);
  EXPECT_EQ(raw[1], 0xFF);
  RegCloseKey(h);
}

TEST_F(AtlRegistrar, ForceRemoveKeysAreRewrittenWhole) {
  // Also creates {C1} itself, so the script meets a key that already has content.
  create(u"CLSID\\{C1}\\Leftover");
  ASSERT_EQ(platform::run_registrar_script(kScript, kMap, true), S_OK);
  EXPECT_FALSE(exists(u"CLSID\\{C1}\\Leftover"));
  EXPECT_TRUE(exists(u"CLSID\\{C1}\\InprocServer32"));
}

TEST_F(AtlRegistrar, UnregisteringRemovesOnlyWhatTheScriptOwns) {
  create(u"CLSID\\{OTHER}");                       // another server's class
  create(u"jpegfile\\Shellex\\ContextMenuHandlers\\{OTHER}");
  create(u"Varneta.Slidemenu.1\\Extra");           // written by someone else
  ASSERT_EQ(platform::run_registrar_script(kScript, kMap, true), S_OK);
  ASSERT_EQ(platform::run_registrar_script(kScript, kMap, false), S_OK);

  EXPECT_FALSE(exists(u"CLSID\\{C1}"));            // ForceRemove: gone with everything in it
  EXPECT_TRUE(exists(u"CLSID\\{OTHER}"));          // NoRemove root keeps the rest
  EXPECT_FALSE(exists(u"AppID\\{A1}"));
  EXPECT_FALSE(exists(u"AppID\\Slidemenu.DLL"));
  EXPECT_TRUE(exists(u"AppID"));                   // NoRemove
  EXPECT_FALSE(exists(u"jpegfile\\Shellex\\ContextMenuHandlers\\{C1}"));
  EXPECT_TRUE(exists(u"jpegfile\\Shellex\\ContextMenuHandlers\\{OTHER}"));
  // Something the script did not write keeps its key.
  EXPECT_TRUE(exists(u"Varneta.Slidemenu.1\\Extra"));
  // The key has no NoRemove, but the foreign Extra below it keeps it alive; the CLSID key that the
  // script wrote there is still removed.
  EXPECT_TRUE(exists(u"Varneta.Slidemenu.1"));
  EXPECT_FALSE(exists(u"Varneta.Slidemenu.1\\CLSID"));
}

TEST_F(AtlRegistrar, MalformedScriptsWriteNothing) {
  // In order: a string that does not close, an unknown value type, an unknown root, a val without
  // a name, a bad digit, a placeholder missing from the map, and a block that does not close.
  const char16_t* bad[] = {
      u"HKCR { Key = s 'unterminated }",
      u"HKCR { Key = q 'x' }",
      u"HKXX { Key }",
      u"HKCR { Key { val = s 'x' } }",
      u"HKCR { Key = d 12z }",
      u"HKCR { First } HKCR { Key = s '%NOT_GIVEN%' }",
      u"HKCR { Key",
  };
  for (const char16_t* script : bad) {
    EXPECT_EQ(platform::run_registrar_script(script, kMap, true), DISP_E_EXCEPTION) << platform::to_utf8(script);
    EXPECT_FALSE(exists(u"Key"));
    // In the sixth script the first block is correct and the second is not; First must still be
    // absent, so no key may be written before the whole script has been checked.
    EXPECT_FALSE(exists(u"First"));
  }
  // A doubled percent sign is a literal one and starts no placeholder.
  EXPECT_EQ(platform::run_registrar_script(u"HKCR { 'Sto %%' = s 'x' }", kMap, true), S_OK);
  EXPECT_TRUE(exists(u"Sto %"));
}

}  // namespace
