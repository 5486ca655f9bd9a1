// The handler's registration, read back from the registry store, and its
// IDispatch answered from its own type library.
#include <set>

#include <platform/registry.h>
#include <platform/typelib.h>
#include <platform/utf.h>

#include "slidemenu_host.h"

namespace {

// Macros rather than constants, because the tests join them to neighbouring literals at compile
// time, as in u"CLSID\\" CLSID_TEXT.
#define CLSID_TEXT u"{6F1C2A4E-93B5-4D27-8E0A-3C5B7D19F2A6}"
#define LIBID_TEXT u"{BE48DD9C-3CE6-47BA-94AF-30B65728CBD1}"
#define APPID_TEXT u"{F91C6F64-871D-46F0-89DE-7680748A1C29}"
#define IID_TEXT u"{C02E8A80-75A9-42DB-BEEA-A368AD830FBC}"
const char16_t kTitle[] = u"Varneta: Slideshow ShellExtension";
// Written out here instead of being taken from identifiers.h, so changing an id there alone makes
// these tests fail.
const IID kIid = {0xC02E8A80, 0x75A9, 0x42DB, {0xBE, 0xEA, 0xA3, 0x68, 0xAD, 0x83, 0x0F, 0xBC}};
const GUID kLibId = {0xBE48DD9C, 0x3CE6, 0x47BA, {0x94, 0xAF, 0x30, 0xB6, 0x57, 0x28, 0xCB, 0xD1}};

// A registry store of the test's own, next to the library.
class SlidemenuRegistration : public SlidemenuHost {
 protected:
  // The base SetUp comes first because it creates dir_. The variable is changed before the tests
  // touch the registry, which keeps their keys out of the user's own store.
  void SetUp() override {
    SlidemenuHost::SetUp();
    const char* old = getenv("XDG_CONFIG_HOME");
    if (old) old_config_ = old;
    // Tells an unset variable from an empty one, so TearDown can restore either state exactly.
    had_config_ = old != nullptr;
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
  }
  // The environment is put back before the base removes dir_, so it does not go on naming a
  // deleted folder.
  void TearDown() override {
    if (had_config_) setenv("XDG_CONFIG_HOME", old_config_.c_str(), 1);
    else unsetenv("XDG_CONFIG_HOME");
    SlidemenuHost::TearDown();
  }

  // A value's text; "<missing>" without the key, "<none>" without the value.
  static std::u16string text(const std::u16string& path, const char16_t* value = nullptr) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return u"<missing>";
    WCHAR buf[MAX_PATH] = {};
    // The registry counts this size in bytes, not characters.
    DWORD size = sizeof buf;
    LONG e = RegQueryValueExW(h, value, nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    return e == ERROR_SUCCESS ? std::u16string(buf) : u"<none>";
  }
  // An empty path lists HKEY_CLASSES_ROOT itself. The names come back as a set, so the comparisons
  // do not depend on the order of enumeration.
  static std::set<std::u16string> subkeys(const std::u16string& path) {
    std::set<std::u16string> names;
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.empty() ? nullptr : path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS)
      return {u"<missing>"};
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      // Set anew in each round: the call takes the buffer's capacity here and overwrites it with
      // the length of the name found.
      DWORD chars = 256;
      // Running out of subkeys is reported as an error code too, and that ends the loop.
      if (RegEnumKeyExW(h, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      names.insert(name);
    }
    RegCloseKey(h);
    return names;
  }
  static void create_key(const std::u16string& path) {
    HKEY h = nullptr;
    // A failed ASSERT leaves only this helper; the calling test is marked as failed but continues.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
              ERROR_SUCCESS);
    RegCloseKey(h);
  }

  // Links are resolved because the expected registry entries hold the library's real path.
  std::u16string module_path() const { return platform::to_utf16(std::filesystem::canonical(library_path()).string()); }

 private:
  std::string old_config_;
  bool had_config_ = false;
};

// Registration adds the handler under each of these types.
const std::u16string kFileTypes[] = {u"jpegfile", u"Paint.Picture", u"giffile", u"pngfile", u"MSPaper.Document"};

}  // namespace

TEST_F(SlidemenuRegistration, RegisteringWritesEveryKeyAndUnregisteringTakesThemAway) {
  // Made before registering, so the end of the test can show that unregistering spares a key the
  // handler did not write.
  create_key(u"jpegfile\\shell\\open");  // the file type's own keys are not the handler's
  ASSERT_EQ(register_server(), S_OK);

  EXPECT_EQ(subkeys(u""), (std::set<std::u16string>{u"AppID", u"CLSID", u"Interface", u"TypeLib",
                                                     u"Varneta.Slidemenu", u"Varneta.Slidemenu.1", u"jpegfile",
                                                     u"Paint.Picture", u"giffile", u"pngfile",
                                                     u"MSPaper.Document"}));
  EXPECT_EQ(text(u"AppID\\" APPID_TEXT), u"Slidemenu");
  EXPECT_EQ(text(u"AppID\\Slidemenu.DLL", u"AppID"), APPID_TEXT);
  EXPECT_EQ(text(u"Varneta.Slidemenu.1"), kTitle);
  EXPECT_EQ(text(u"Varneta.Slidemenu.1\\CLSID"), CLSID_TEXT);
  EXPECT_EQ(text(u"Varneta.Slidemenu"), kTitle);
  EXPECT_EQ(text(u"Varneta.Slidemenu\\CLSID"), CLSID_TEXT);
  EXPECT_EQ(text(u"Varneta.Slidemenu\\CurVer"), u"Varneta.Slidemenu.1");

  const std::u16string cls = u"CLSID\\" CLSID_TEXT;
  EXPECT_EQ(text(cls), kTitle);
  EXPECT_EQ(text(cls, u"AppID"), APPID_TEXT);
  EXPECT_EQ(subkeys(cls), (std::set<std::u16string>{u"InprocServer32", u"ProgID", u"Programmable", u"TypeLib",
                                                     u"VersionIndependentProgID"}));
  EXPECT_EQ(text(cls + u"\\ProgID"), u"Varneta.Slidemenu.1");
  EXPECT_EQ(text(cls + u"\\VersionIndependentProgID"), u"Varneta.Slidemenu");
  EXPECT_EQ(text(cls + u"\\Programmable"), u"<none>");
  EXPECT_EQ(text(cls + u"\\InprocServer32"), module_path());
  EXPECT_EQ(text(cls + u"\\InprocServer32", u"ThreadingModel"), u"Apartment");
  EXPECT_EQ(text(cls + u"\\TypeLib"), LIBID_TEXT);
  for (const std::u16string& type : kFileTypes) {
    SCOPED_TRACE(platform::to_utf8(type));
    // The subkey's name alone carries the class id; the key itself has no default value.
    EXPECT_EQ(subkeys(type + u"\\Shellex\\ContextMenuHandlers"), std::set<std::u16string>{CLSID_TEXT});
    EXPECT_EQ(text(type + u"\\Shellex\\ContextMenuHandlers\\" CLSID_TEXT), u"<none>");
  }

  const std::u16string lib = u"TypeLib\\" LIBID_TEXT u"\\1.0";
  EXPECT_EQ(text(lib), u"Varneta: Slidemenu 1.0");
  EXPECT_EQ(text(lib + u"\\0\\win32"), module_path());
  EXPECT_EQ(text(lib + u"\\FLAGS"), u"0");
  // The help folder is the one that contains the library, without the file name.
  EXPECT_EQ(text(lib + u"\\HELPDIR"), platform::to_utf16(std::filesystem::canonical(dir_).string()));
  EXPECT_EQ(text(u"Interface\\" IID_TEXT), u"ISlidemenu");
  EXPECT_EQ(text(u"Interface\\" IID_TEXT u"\\TypeLib"), LIBID_TEXT);
  EXPECT_EQ(text(u"Interface\\" IID_TEXT u"\\ProxyStubClsid32"), u"{00020424-0000-0000-C000-000000000046}");

  // Registering again changes nothing; the class key is rewritten whole.
  create_key(cls + u"\\Stale");
  ASSERT_EQ(register_server(), S_OK);
  // The added subkey is gone because registration drops the class key with its contents before
  // writing it again.
  EXPECT_EQ(subkeys(cls).count(u"Stale"), 0u);

  ASSERT_EQ(unregister_server(), S_OK);
  // The shared parent keys stay but are empty, while the handler's program ids and the four file
  // types that held nothing else are gone. jpegfile survives because of its shell subkey.
  EXPECT_EQ(subkeys(u""), (std::set<std::u16string>{u"AppID", u"CLSID", u"Interface", u"TypeLib", u"jpegfile"}));
  EXPECT_TRUE(subkeys(u"AppID").empty());
  EXPECT_TRUE(subkeys(u"CLSID").empty());
  EXPECT_TRUE(subkeys(u"TypeLib").empty());
  EXPECT_TRUE(subkeys(u"Interface").empty());
  // Shellex must have gone from here as well, leaving just the key made at the start.
  EXPECT_EQ(subkeys(u"jpegfile"), std::set<std::u16string>{u"shell"});
}

TEST_F(SlidemenuRegistration, TheDualInterfaceIsDescribedByTheLibrarysOwnTypeLibrary) {
  IDispatch* dispatch = create<IDispatch>();
  ASSERT_NE(dispatch, nullptr);
  // One object: IUnknown, ISlidemenu and IDispatch are the same interface pointer.
  IUnknown* unknown = nullptr;
  void* slidemenu = nullptr;
  ASSERT_EQ(dispatch->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&unknown)), S_OK);
  ASSERT_EQ(dispatch->QueryInterface(kIid, &slidemenu), S_OK);
  // Comparing addresses works as an identity check because these interfaces lie on one line of
  // inheritance within the object.
  EXPECT_EQ(static_cast<void*>(unknown), static_cast<void*>(dispatch));
  EXPECT_EQ(slidemenu, static_cast<void*>(dispatch));
  // Each successful QueryInterface added a reference; both are returned here, and `dispatch` keeps
  // the object alive for the rest of the test.
  unknown->Release();
  static_cast<IUnknown*>(slidemenu)->Release();

  UINT count = 0;
  EXPECT_EQ(dispatch->GetTypeInfoCount(&count), S_OK);
  EXPECT_EQ(count, 1u);
  // Starts as a non-null dummy, so the null check below proves that the failing call cleared it.
  // The dummy must not be used or released.
  ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
  // With a count of 1 the only valid index is 0, so 1 is already out of range.
  EXPECT_EQ(dispatch->GetTypeInfo(1, LOCALE_SYSTEM_DEFAULT, &info), DISP_E_BADINDEX);
  EXPECT_EQ(info, nullptr);
  ASSERT_EQ(dispatch->GetTypeInfo(0, LOCALE_SYSTEM_DEFAULT, &info), S_OK);
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, kIid);
  // A dual interface is described by its dispatch side: the kind is dispatch and a flag marks it
  // as dual.
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
  // No functions of its own, in line with an interface that adds nothing to IDispatch.
  EXPECT_EQ(attr->cFuncs, 0);
  // The structure belongs to the type information that supplied it and must go back through the
  // same object while that is still held.
  info->ReleaseTypeAttr(attr);
  BSTR name = nullptr, doc = nullptr;
  ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"ISlidemenu");
  EXPECT_EQ(std::u16string(doc), u"ISlidemenu Interface");
  // The caller owns the returned strings. They are freed before each reuse of `name` and `doc`,
  // since the next call overwrites the pointers.
  SysFreeString(name);
  SysFreeString(doc);

  ITypeLib* lib = nullptr;
  ASSERT_EQ(info->GetContainingTypeLib(&lib, nullptr), S_OK);
  TLIBATTR* lib_attr = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&lib_attr), S_OK);
  EXPECT_EQ(lib_attr->guid, kLibId);
  EXPECT_EQ(lib_attr->wMajorVerNum, 1);
  EXPECT_EQ(lib_attr->wMinorVerNum, 0);
  lib->ReleaseTLibAttr(lib_attr);
  // Index -1 asks for the documentation of the library itself rather than of one of its types.
  ASSERT_EQ(lib->GetDocumentation(-1, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"SlidemenuLib");
  EXPECT_EQ(std::u16string(doc), u"Varneta: Slidemenu 1.0");
  SysFreeString(name);
  SysFreeString(doc);
  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kSlidemenuClsid, &coclass), S_OK);
  ASSERT_EQ(coclass->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"Slidemenu");
  EXPECT_EQ(std::u16string(doc), kTitle);
  SysFreeString(name);
  SysFreeString(doc);
  INT flags = 0;
  HREFTYPE ref = 0;
  ITypeInfo* default_interface = nullptr;
  // The first interface the class lists must be the default one. Its type is reached in two steps:
  // the index gives a reference, and the reference gives the type information.
  ASSERT_EQ(coclass->GetImplTypeFlags(0, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  ASSERT_EQ(coclass->GetRefTypeOfImplType(0, &ref), S_OK);
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, &default_interface), S_OK);
  ASSERT_EQ(default_interface->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, kIid);
  default_interface->ReleaseTypeAttr(attr);
  default_interface->Release();
  coclass->Release();
  lib->Release();
  info->Release();

  // Nothing to look up and nothing to call.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Promitni")};
  // Starts at an arbitrary value so the check for DISPID_UNKNOWN proves that the failed lookup
  // wrote to it.
  DISPID id = 5;
  EXPECT_EQ(dispatch->GetIDsOfNames(IID_NULL, names, 1, LOCALE_SYSTEM_DEFAULT, &id), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(id, DISPID_UNKNOWN);
  // The interface id argument is reserved and has to be IID_NULL; even the handler's own interface
  // id is refused, before any name is looked up.
  EXPECT_EQ(dispatch->GetIDsOfNames(kIid, names, 1, LOCALE_SYSTEM_DEFAULT, &id), DISP_E_UNKNOWNINTERFACE);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  // The interface has no members, so there is no member 0 to invoke.
  EXPECT_EQ(dispatch->Invoke(0, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr),
            DISP_E_MEMBERNOTFOUND);
  dispatch->Release();
  // A reference left over from any call above that keeps the library in use would turn this into
  // S_FALSE.
  EXPECT_EQ(can_unload_now(), S_OK);
}
