/*
 * Follows a type library from its text description to COM objects and on to the registry.
 * parse_type_library fills a TypeLibraryDescription, create_type_library makes an ITypeLib from
 * it, and LoadTypeLib gets one from a file. One sample description, mirrored by the GUID
 * constants, serves most of the tests. The registration tests use the RegistryTest fixture and
 * read the keys back after registering and after unregistering. Objects, strings and attribute
 * blocks obtained from the library have to be released by the test that asked for them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <platform/registry.h>
#include <platform/typelib.h>
#include <platform/utf.h>

#include "registry_fixture.h"

namespace {

// Many expected values below come from this text, so an edit here has to be matched there. Order
// counts: IExample is type 0, IPrivate type 1 and Example type 2, and inside the coclass the
// default interface stands second, at index 1. Both comment styles, a forward declaration and an
// escaped quote are there to exercise the parser.
const char16_t kDescription[] = uR"(
// A library as a server describes it.
[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D), version(2.1), helpstring("Example 2.1"), lcid(0x409)]
library ExampleLib
{
  importlib("stdole2.tlb");
  interface IExample;
  [object, uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C30), dual, nonextensible, helpstring("IExample Interface"),
   pointer_default(unique)]
  interface IExample : IDispatch {};
  [object, uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C31)]
  interface IPrivate : IUnknown {};
  /* the class, with a second
     interface */
  [uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C32), helpstring("Example \"Class\"")]
  coclass Example
  {
    interface IPrivate;
    [default] interface IExample;
  };
};
)";

// The four identifiers differ only in the last byte and must agree with the uuid entries above.
const GUID kLibId = {0x3C1D0F2A, 0x5B4E, 0x4A7D, {0x9C, 0x21, 0x0E, 0x6F, 0x8A, 0x9B, 0x1C, 0x2D}};
const IID kExampleIid = {0x3C1D0F2A, 0x5B4E, 0x4A7D, {0x9C, 0x21, 0x0E, 0x6F, 0x8A, 0x9B, 0x1C, 0x30}};
const IID kPrivateIid = {0x3C1D0F2A, 0x5B4E, 0x4A7D, {0x9C, 0x21, 0x0E, 0x6F, 0x8A, 0x9B, 0x1C, 0x31}};
const CLSID kExampleClsid = {0x3C1D0F2A, 0x5B4E, 0x4A7D, {0x9C, 0x21, 0x0E, 0x6F, 0x8A, 0x9B, 0x1C, 0x32}};

// The caller owns the returned reference. ASSERT macros need a function returning void, so
// failures here are only recorded and the result may be null; callers have to check it.
ITypeLib* example_library() {
  platform::TypeLibraryDescription d;
  EXPECT_TRUE(platform::parse_type_library(kDescription, &d));
  ITypeLib* lib = nullptr;
  EXPECT_EQ(platform::create_type_library(d, &lib), S_OK);
  return lib;
}

// Returns "name|help" for a type. Both strings are allocated for the caller and are freed once
// copied. Neither may come back null, because std::u16string cannot be built from a null pointer.
std::u16string documentation(ITypeInfo* info) {
  BSTR name = nullptr, doc = nullptr;
  EXPECT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &doc, nullptr, nullptr), S_OK);
  std::u16string text = std::u16string(name) + u"|" + std::u16string(doc);
  // The stored length must match the distance to the terminating zero.
  EXPECT_EQ(SysStringLen(name), platform::wcslen16(name));
  SysFreeString(name);
  SysFreeString(doc);
  return text;
}

}  // namespace

TEST(ComTypeLib, DescriptionGivesTheLibraryItsTypesAndTheirFlags) {
  platform::TypeLibraryDescription d;
  ASSERT_TRUE(platform::parse_type_library(kDescription, &d));
  EXPECT_EQ(d.guid, kLibId);
  EXPECT_EQ(d.name, u"ExampleLib");
  EXPECT_EQ(d.help, u"Example 2.1");
  EXPECT_EQ(d.major, 2);
  EXPECT_EQ(d.minor, 1);
  EXPECT_EQ(d.lcid, 0x409u);
  ASSERT_EQ(d.types.size(), 3u);  // the forward declaration adds none
  // The dual interface is reported as a dispatch interface although the text says "interface".
  // IPrivate, neither dual nor derived from IDispatch, stays TKIND_INTERFACE with no flags.
  EXPECT_EQ(d.types[0].kind, TKIND_DISPATCH);
  // Only dual and nonextensible are written in the description; the automation and dispatchable
  // flags are expected without being asked for.
  EXPECT_EQ(d.types[0].flags, TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE | TYPEFLAG_FNONEXTENSIBLE);
  EXPECT_EQ(d.types[0].base, u"IDispatch");
  EXPECT_EQ(d.types[1].kind, TKIND_INTERFACE);
  EXPECT_EQ(d.types[1].guid, kPrivateIid);
  EXPECT_EQ(d.types[1].flags, 0);
  EXPECT_EQ(d.types[2].kind, TKIND_COCLASS);
  EXPECT_EQ(d.types[2].help, u"Example \"Class\"");
  // The class counts as creatable with no attribute saying so.
  EXPECT_EQ(d.types[2].flags, TYPEFLAG_FCANCREATE);
  ASSERT_EQ(d.types[2].interfaces.size(), 2u);
  EXPECT_EQ(d.types[2].interfaces[1].name, u"IExample");
  EXPECT_EQ(d.types[2].interfaces[1].flags, IMPLTYPEFLAG_FDEFAULT);
}

TEST(ComTypeLib, DescriptionsThatCannotBeReadAreRefused) {
  // Besides broken syntax, the list holds constructs that are valid IDL but not accepted here,
  // such as an interface with a method and a struct.
  const char16_t* bad[] = {
      u"",
      u"library L {};",                                               // no uuid
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L {",   // unclosed
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L {}; library M {};",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2)] library L {};",  // a digit short
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D), version(1.x)] library L {};",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D), helpstring(word)] library L {};",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D), helpstring(\"open)] library L {};",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L { /* open };",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L { [object] interface I : IUnknown {}; };",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L { "
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C30)] interface I : IUnknown { HRESULT Go(); }; };",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L { "
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C32)] coclass C { interface INowhere; }; };",
      u"[uuid(3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D)] library L { struct S {}; };",
  };
  for (const char16_t* text : bad) {
    platform::TypeLibraryDescription d;
    // A marker: a failed parse must leave the caller's description as it was, not half filled.
    d.name = u"untouched";
    EXPECT_FALSE(platform::parse_type_library(text, &d)) << platform::to_utf8(text);
    EXPECT_EQ(d.name, u"untouched");
  }
}

TEST(ComTypeLib, LibraryHandsOutTypeInformationByIndexAndIdentifier) {
  ITypeLib* lib = example_library();
  ASSERT_NE(lib, nullptr);
  EXPECT_EQ(lib->GetTypeInfoCount(), 3u);
  // The attribute block is on loan and goes back to the same object through ReleaseTLibAttr; type
  // attributes work the same way with ReleaseTypeAttr.
  TLIBATTR* lib_attr = nullptr;
  ASSERT_EQ(lib->GetLibAttr(&lib_attr), S_OK);
  EXPECT_EQ(lib_attr->guid, kLibId);
  EXPECT_EQ(lib_attr->wMajorVerNum, 2);
  EXPECT_EQ(lib_attr->wMinorVerNum, 1);
  EXPECT_EQ(lib_attr->lcid, 0x409u);
  lib->ReleaseTLibAttr(lib_attr);
  BSTR name = nullptr;
  // Index -1 asks about the library itself rather than one of its types, and null pointers skip
  // the strings that are not wanted.
  ASSERT_EQ(lib->GetDocumentation(-1, &name, nullptr, nullptr, nullptr), S_OK);
  EXPECT_EQ(std::u16string(name), u"ExampleLib");
  SysFreeString(name);

  ITypeInfo* coclass = nullptr;
  ASSERT_EQ(lib->GetTypeInfoOfGuid(kExampleClsid, &coclass), S_OK);
  EXPECT_EQ(documentation(coclass), u"Example|Example \"Class\"");
  TYPEATTR* attr = nullptr;
  ASSERT_EQ(coclass->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->typekind, TKIND_COCLASS);
  EXPECT_EQ(attr->cImplTypes, 2);
  EXPECT_EQ(attr->cFuncs, 0);
  coclass->ReleaseTypeAttr(attr);

  // The default interface, found as a shell or script host finds it.
  INT flags = 0;
  ASSERT_EQ(coclass->GetImplTypeFlags(1, &flags), S_OK);
  EXPECT_EQ(flags, IMPLTYPEFLAG_FDEFAULT);
  HREFTYPE ref = 0;
  // An implemented interface is reached in two steps: its index gives a reference number, which
  // GetRefTypeInfo on the same object turns into type information.
  ASSERT_EQ(coclass->GetRefTypeOfImplType(1, &ref), S_OK);
  ITypeInfo* dual = nullptr;
  ASSERT_EQ(coclass->GetRefTypeInfo(ref, &dual), S_OK);
  ASSERT_EQ(dual->GetTypeAttr(&attr), S_OK);
  EXPECT_EQ(attr->guid, kExampleIid);
  EXPECT_EQ(attr->typekind, TKIND_DISPATCH);
  EXPECT_TRUE(attr->wTypeFlags & TYPEFLAG_FDUAL);
  dual->ReleaseTypeAttr(attr);
  // The class implements two interfaces, so 2 is the first index past the end.
  EXPECT_EQ(coclass->GetRefTypeOfImplType(2, &ref), TYPE_E_ELEMENTNOTFOUND);

  // No members: every name is unknown, every call finds nothing.
  LPOLESTR names[] = {const_cast<LPOLESTR>(u"Show"), const_cast<LPOLESTR>(u"file")};
  // Seeded with 7 so that the checks show both entries being overwritten, the second one included.
  MEMBERID ids[2] = {7, 7};
  EXPECT_EQ(dual->GetIDsOfNames(names, 2, ids), DISP_E_UNKNOWNNAME);
  EXPECT_EQ(ids[0], MEMBERID_NIL);
  EXPECT_EQ(ids[1], MEMBERID_NIL);
  DISPPARAMS none = {nullptr, nullptr, 0, 0};
  EXPECT_EQ(dual->Invoke(nullptr, 1, DISPATCH_METHOD, &none, nullptr, nullptr, nullptr), DISP_E_MEMBERNOTFOUND);

  // The same library object comes back with a reference of its own, released separately from lib.
  // The index starts at 9 because the right answer, 0, would otherwise prove nothing.
  ITypeLib* containing = nullptr;
  UINT index = 9;
  ASSERT_EQ(dual->GetContainingTypeLib(&containing, &index), S_OK);
  EXPECT_EQ(containing, lib);
  EXPECT_EQ(index, 0u);
  containing->Release();

  // A junk pointer shows that a failed lookup sets it to null. kLibId names the library and none
  // of its types, so it must not be found.
  ITypeInfo* missing = reinterpret_cast<ITypeInfo*>(1);
  EXPECT_EQ(lib->GetTypeInfoOfGuid(kLibId, &missing), TYPE_E_ELEMENTNOTFOUND);
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(lib->GetTypeInfo(3, &missing), TYPE_E_ELEMENTNOTFOUND);
  dual->Release();
  coclass->Release();
  lib->Release();
}

class ComTypeLibRegistration : public RegistryTest {
 protected:
  // The description as a file of its own.
  std::u16string write_description(const std::u16string& text) {
    std::string path = dir_ + "/example.idl";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is returned.
    std::ofstream(path, std::ios::binary) << platform::to_utf8(text);
    return platform::to_utf16(path);
  }
};

// Literals, so that subkeys can be appended by placing another literal beside them. The GUIDs have
// to match kLibId and kExampleIid.
#define LIB u"TypeLib\\{3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D}"
#define DUAL u"Interface\\{3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C30}"

TEST_F(ComTypeLibRegistration, RegisteringWritesTheLibraryAndItsAutomationInterfaces) {
  std::u16string file = write_description(kDescription);
  ITypeLib* lib = nullptr;
  ASSERT_EQ(LoadTypeLib(file.c_str(), &lib), S_OK);
  // With no help directory given, HELPDIR is expected to be the directory of the file; the next
  // test passes one and gets it back.
  ASSERT_EQ(RegisterTypeLib(lib, file.c_str(), nullptr), S_OK);
  lib->Release();

  EXPECT_EQ(class_root_text(LIB u"\\2.1"), u"Example 2.1");
  EXPECT_EQ(class_root_text(LIB u"\\2.1\\FLAGS"), u"0");
  EXPECT_EQ(class_root_text(LIB u"\\2.1\\HELPDIR"), platform::to_utf16(dir_));
  // The locale is a key name in hexadecimal without a prefix: 0x409 becomes 409.
  EXPECT_EQ(class_root_text(LIB u"\\2.1\\409\\win32"), file);
  EXPECT_EQ(class_root_text(DUAL), u"IExample");
  // Both proxy keys name the automation marshaler, which works from type information, so the
  // TypeLib key and its Version value have to say which library describes the interface.
  EXPECT_EQ(class_root_text(DUAL u"\\ProxyStubClsid32"), u"{00020424-0000-0000-C000-000000000046}");
  EXPECT_EQ(class_root_text(DUAL u"\\ProxyStubClsid"), u"{00020424-0000-0000-C000-000000000046}");
  EXPECT_EQ(class_root_text(DUAL u"\\TypeLib"), u"{3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C2D}");
  EXPECT_EQ(class_root_text(DUAL u"\\TypeLib", u"Version"), u"2.1");
  // Neither a plain custom interface nor the class is the marshaler's.
  EXPECT_EQ(class_root_text(u"Interface\\{3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C31}"), u"<missing>");
  EXPECT_EQ(class_root_text(u"Interface\\{3C1D0F2A-5B4E-4A7D-9C21-0E6F8A9B1C32}"), u"<missing>");

  ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), S_OK);
  // Version 2.1 was the only one, so the library's whole key goes with it.
  EXPECT_EQ(class_root_text(LIB), u"<missing>");
  EXPECT_EQ(class_root_text(DUAL), u"<missing>");
  EXPECT_EQ(class_root_text(u"Interface"), u"<no value>");  // the root stays
  // A second removal finds nothing left and reports an error rather than success.
  EXPECT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), TYPE_E_REGISTRYACCESS);
}

TEST_F(ComTypeLibRegistration, UnregisteringLeavesWhatOthersStillUse) {
  std::u16string file = write_description(kDescription);
  ITypeLib* lib = nullptr;
  ASSERT_EQ(LoadTypeLib(file.c_str(), &lib), S_OK);
  ASSERT_EQ(RegisterTypeLib(lib, file.c_str(), u"/help"), S_OK);
  lib->Release();
  EXPECT_EQ(class_root_text(LIB u"\\2.1\\HELPDIR"), u"/help");
  // Another version of the library, and the interface taken over by another library.
  HKEY h = nullptr;
  // Only the key is made, without a value, so it reads back as "<no value>" below and not as
  // "<missing>".
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, LIB u"\\1.0\\0\\win32", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(h);
  // With another library's GUID under its TypeLib key, the interface no longer belongs to this
  // library, and unregistering must leave it in place.
  const char16_t other[] = u"{99999999-5B4E-4A7D-9C21-0E6F8A9B1C2D}";
  ASSERT_EQ(RegCreateKeyExW(HKEY_CLASSES_ROOT, DUAL u"\\TypeLib", 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  // The size is in bytes and includes the terminating zero, as REG_SZ data should.
  RegSetValueExW(h, nullptr, 0, REG_SZ, reinterpret_cast<const BYTE*>(other), sizeof other);
  RegCloseKey(h);

  ASSERT_EQ(UnRegisterTypeLib(kLibId, 2, 1, 0x409, SYS_WIN32), S_OK);
  EXPECT_EQ(class_root_text(LIB u"\\2.1"), u"<missing>");
  EXPECT_EQ(class_root_text(LIB u"\\1.0\\0\\win32"), u"<no value>");
  EXPECT_EQ(class_root_text(DUAL), u"IExample");
}

TEST_F(ComTypeLibRegistration, LoadingFailsForMissingAndUnreadableFiles) {
  ITypeLib* lib = reinterpret_cast<ITypeLib*>(1);
  EXPECT_EQ(LoadTypeLib(platform::to_utf16(dir_ + "/none.idl").c_str(), &lib), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(lib, nullptr);
  // A file that exists but does not parse gives the same error as a missing one, so a caller
  // cannot tell them apart by the code.
  std::u16string file = write_description(u"library {");
  EXPECT_EQ(LoadTypeLib(file.c_str(), &lib), TYPE_E_CANTLOADLIBRARY);
  // This program has no TYPELIB resource.
  EXPECT_EQ(AtlLoadTypeLib(nullptr, nullptr, nullptr, &lib), TYPE_E_CANTLOADLIBRARY);
  EXPECT_EQ(lib, nullptr);
}

TEST(ComTypeLib, CountedStringsKeepTheirLength) {
  // The zero inside the text shows that the length comes from the stored count: 5, where a scan
  // for the terminator would give 2.
  BSTR s = SysAllocStringLen(u"ab\0cd", 5);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(SysStringLen(s), 5u);
  // A terminating zero follows the counted characters, at index 5.
  EXPECT_EQ(s[5], 0);
  EXPECT_EQ(s[3], u'c');
  SysFreeString(s);
  // Null stands for an empty string: nothing is allocated, its length is 0 and freeing it does
  // nothing.
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
  EXPECT_EQ(SysStringLen(nullptr), 0u);
  SysFreeString(nullptr);
}
