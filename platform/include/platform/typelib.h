// Type libraries: their description, loading, and their keys in the
// registry.
//
// A library is described in a small text, kept in a module as resource
// TYPELIB 1 (UTF-8) or in a file of its own:
//
//   [uuid(...), version(1.0), helpstring("Example 1.0")]
//   library ExampleLib
//   {
//     importlib("stdole2.tlb");
//     [object, uuid(...), dual, helpstring("IExample Interface")]
//     interface IExample : IDispatch {};
//     [uuid(...), helpstring("Example")]
//     coclass Example { [default] interface IExample; };
//   };
//
// Interfaces have no members of their own; a coclass names interfaces of
// the same library. Attributes other than those below are accepted and
// ignored. Comments are // and /* */.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "automation.h"

namespace platform {

struct TypeDescription {
  TYPEKIND kind;  // TKIND_INTERFACE; TKIND_DISPATCH for dual and dispinterfaces; TKIND_COCLASS
  std::u16string name;
  std::u16string help;  // helpstring
  GUID guid{};          // uuid
  WORD flags = 0;       // TYPEFLAG_*: dual, oleautomation, hidden, nonextensible; coclasses can be created unless noncreatable
  std::u16string base;  // an interface's base, by name
  struct Implemented {
    std::u16string name;
    INT flags;  // IMPLTYPEFLAG_*: default, source
  };
  std::vector<Implemented> interfaces;  // a coclass's, in order
};

struct TypeLibraryDescription {
  GUID guid{};
  WORD major = 0, minor = 0;  // version(major.minor)
  LCID lcid = 0;              // lcid(n)
  WORD flags = 0;             // LIBFLAG_*: restricted, control, hidden
  std::u16string name;
  std::u16string help;
  std::vector<TypeDescription> types;  // in the order they are described
};

// Reads the text above; false for anything it does not follow, a library
// without uuid, a type without uuid or a coclass naming an unknown interface.
bool parse_type_library(std::u16string_view text, TypeLibraryDescription* out);
// A library object answering for the description.
HRESULT create_type_library(TypeLibraryDescription description, ITypeLib** out);

// The type information of interface `iid` in the library of the module this
// code is linked into, when that library is `libid` at version major.minor.
HRESULT module_type_info(REFGUID libid, WORD major, WORD minor, REFIID iid, ITypeInfo** out);

}  // namespace platform

// The library in `file`: when `file` names the module this code is linked
// into, its resource TYPELIB 1 ("path\N" for resource N); otherwise the file
// read as the text above. TYPE_E_CANTLOADLIBRARY when there is none or it
// cannot be read.
HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** out);
// Writes the library's keys under HKEY_CLASSES_ROOT:
//   TypeLib\{libid}\major.minor = help string (the name without one), with
//     subkeys FLAGS = the library flags, HELPDIR = `help_dir` (the folder of
//     `full_path` when null) and lcid\win32 = `full_path` (lcid in hex);
//   Interface\{iid} = name, for each dual, automation or dispatch interface,
//     with ProxyStubClsid32 and ProxyStubClsid (the automation marshaler)
//     and TypeLib = {libid} with value Version = major.minor.
HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR full_path, LPCOLESTR help_dir);
// Removes what RegisterTypeLib wrote for that version and locale: the
// interfaces of the library registered at that path that still name it,
// the locale's key, and the version and library keys once nothing else is
// left in them. TYPE_E_REGISTRYACCESS when that version is not registered.
HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind);

// A module's own library (resource TYPELIB 1, or `index` "\N" for N): its
// path as LoadTypeLib takes it (`path` may be null) and the library.
HRESULT AtlLoadTypeLib(HINSTANCE module, LPCOLESTR index, BSTR* path, ITypeLib** out);
// Registers and unregisters a module's own library, its folder as HELPDIR.
HRESULT AtlRegisterTypeLib(HINSTANCE module, LPCOLESTR index);
HRESULT AtlUnRegisterTypeLib(HINSTANCE module, LPCOLESTR index);
