// A type library's keys under HKEY_CLASSES_ROOT: the library's version key
// and the interfaces that are marshalled by the automation marshaler.
#include <cstdio>

#include <platform/registry.h>
#include <platform/shell.h>
#include <platform/strings.h>
#include <platform/typelib.h>
#include <platform/utf.h>

namespace {

// The automation marshaler, the proxy of every dual and dispatch interface.
const char16_t kAutomationMarshaler[] = u"{00020424-0000-0000-C000-000000000046}";

HRESULT win32(LONG e) { return e == ERROR_SUCCESS ? S_OK : HRESULT_FROM_WIN32(e); }

std::u16string guid_text(REFGUID g) {
  // 38 characters and the closing zero, the least capacity StringFromGUID2 accepts.
  WCHAR text[39];
  StringFromGUID2(g, text, 39);
  return text;
}

std::u16string ascii(const char* s) { return platform::to_utf16(s); }

std::u16string version_key(REFGUID libid, WORD major, WORD minor) {
  char v[16];
  // Both numbers are hexadecimal without leading zeros, so version 1.10 has the key "1.a". The
  // longest result, "ffff.ffff", fits the buffer.
  std::snprintf(v, sizeof v, "%x.%x", major, minor);
  return u"TypeLib\\" + guid_text(libid) + u"\\" + ascii(v);
}

std::u16string locale_key(LCID lcid, SYSKIND syskind) {
  char l[16];
  // The locale is hexadecimal too: 1033 gives "409\win32". RegisterTypeLib and UnRegisterTypeLib
  // both build the path here, so they agree on the place.
  std::snprintf(l, sizeof l, "%lx", static_cast<unsigned long>(lcid));
  return ascii(l) + (syskind == SYS_WIN64 ? u"\\win64" : u"\\win32");
}

// Sets `value` (null: the default) of key `path`, creating the key.
LONG set_text(const std::u16string& path, LPCWSTR value, const std::u16string& text) {
  HKEY h = nullptr;
  // Missing parent keys are created along the way, and a key that already exists is opened, so
  // registering again overwrites the values.
  LONG e = RegCreateKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &h, nullptr);
  if (e != ERROR_SUCCESS) return e;
  // The size is in bytes and includes the closing zero: "ab" is stored as 6 bytes.
  e = RegSetValueExW(h, value, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                     static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR)));
  RegCloseKey(h);
  return e;
}

// The text of `value` of key `path`; false when there is none.
bool get_text(const std::u16string& path, LPCWSTR value, std::u16string* out) {
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  WCHAR buf[1024] = {};
  // The size offered leaves out the last character of the zeroed buffer, so the text ends in a
  // zero even when the stored value has none. A value too long for the buffer makes the query fail
  // and counts as absent.
  DWORD size = sizeof buf - sizeof(WCHAR), type = 0;
  LONG e = RegQueryValueExW(h, value, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
  RegCloseKey(h);
  if (e != ERROR_SUCCESS || type != REG_SZ) return false;
  *out = buf;
  return true;
}

bool has_subkeys(const std::u16string& path) {
  HKEY h = nullptr;
  // A key that cannot be opened counts as having no subkeys.
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, path.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
  WCHAR name[256];
  DWORD chars = 256;
  LONG e = RegEnumKeyExW(h, 0, name, &chars, nullptr, nullptr, nullptr, nullptr);
  RegCloseKey(h);
  // Asking for subkey 0 is enough to know whether there is one. A name too long for the buffer
  // still proves that it exists.
  return e == ERROR_SUCCESS || e == ERROR_MORE_DATA;
}

bool marshalled_by_automation(const TYPEATTR& a) {
  // A dispatch type qualifies by its kind; a plain interface needs the automation flag, and a
  // coclass never qualifies.
  return a.typekind == TKIND_DISPATCH || (a.typekind == TKIND_INTERFACE && (a.wTypeFlags & TYPEFLAG_FOLEAUTOMATION));
}

// Calls `f` with the attributes of each interface the automation marshaler serves.
template <class F>
HRESULT for_each_automation_interface(ITypeLib* library, F f) {
  for (UINT i = 0, n = library->GetTypeInfoCount(); i < n; ++i) {
    ITypeInfo* info = nullptr;
    HRESULT hr = library->GetTypeInfo(i, &info);
    // Nothing has been acquired in this round yet, so the walk can end at once. Later failures are
    // carried in `hr` to the end of the round.
    if (FAILED(hr)) return hr;
    TYPEATTR* attr = nullptr;
    hr = info->GetTypeAttr(&attr);
    if (SUCCEEDED(hr)) {
      if (marshalled_by_automation(*attr)) {
        BSTR name = nullptr;
        hr = info->GetDocumentation(MEMBERID_NIL, &name, nullptr, nullptr, nullptr);
        if (SUCCEEDED(hr)) hr = f(*attr, std::u16string(name ? name : u""));
        SysFreeString(name);
      }
      // The attributes go back through the object that made them, so this comes before its
      // release. Both happen whether or not `f` succeeded.
      info->ReleaseTypeAttr(attr);
    }
    info->Release();
    // The first failure ends the walk, and the remaining types are not visited.
    if (FAILED(hr)) return hr;
  }
  return S_OK;
}

}  // namespace

HRESULT RegisterTypeLib(ITypeLib* library, LPCOLESTR full_path, LPCOLESTR help_dir) {
  if (!library || !full_path) return E_INVALIDARG;
  TLIBATTR* attr = nullptr;
  HRESULT hr = library->GetLibAttr(&attr);
  if (FAILED(hr)) return hr;
  // A copy of the attributes lets the allocation be returned now, so the exits below need not free
  // it.
  const TLIBATTR lib = *attr;
  library->ReleaseTLibAttr(attr);

  BSTR name = nullptr, help = nullptr;
  hr = library->GetDocumentation(-1, &name, &help, nullptr, nullptr);
  if (FAILED(hr)) return hr;
  // The help string is the title unless it is missing or empty, and then the library's name is
  // used. The text is copied before both strings are freed.
  std::u16string title = SysStringLen(help) ? help : (name ? name : u"");
  SysFreeString(name);
  SysFreeString(help);

  // Without a help folder the library's own is used: "C:\app\shapes.tlb" gives "C:\app".
  std::u16string folder = help_dir ? help_dir : full_path;
  if (!help_dir) {
    PathRemoveFileSpecW(folder.data());
    folder.resize(platform::wcslen16(folder.c_str()));
  }
  const std::u16string key = version_key(lib.guid, lib.wMajorVerNum, lib.wMinorVerNum);
  char flags[8];
  std::snprintf(flags, sizeof flags, "%u", lib.wLibFlags);
  // Each write runs only if the one before it succeeded; keys already written stay in place after
  // a failure.
  LONG e = set_text(key, nullptr, title);
  if (e == ERROR_SUCCESS) e = set_text(key + u"\\FLAGS", nullptr, ascii(flags));
  if (e == ERROR_SUCCESS) e = set_text(key + u"\\HELPDIR", nullptr, folder);
  // This value holds the path that UnRegisterTypeLib reads back to find the library.
  if (e == ERROR_SUCCESS) e = set_text(key + u"\\" + locale_key(lib.lcid, lib.syskind), nullptr, full_path);
  if (e != ERROR_SUCCESS) return win32(e);

  char version[16];
  std::snprintf(version, sizeof version, "%u.%u", lib.wMajorVerNum, lib.wMinorVerNum);
  const std::u16string libid = guid_text(lib.guid);
  return for_each_automation_interface(library, [&](const TYPEATTR& a, const std::u16string& interface_name) {
    const std::u16string k = u"Interface\\" + guid_text(a.guid);
    LONG r = set_text(k, nullptr, interface_name);
    if (r == ERROR_SUCCESS) r = set_text(k + u"\\ProxyStubClsid", nullptr, kAutomationMarshaler);
    if (r == ERROR_SUCCESS) r = set_text(k + u"\\ProxyStubClsid32", nullptr, kAutomationMarshaler);
    // Records which library the interface belongs to. UnRegisterTypeLib compares this text before
    // it deletes the interface's key.
    if (r == ERROR_SUCCESS) r = set_text(k + u"\\TypeLib", nullptr, libid);
    if (r == ERROR_SUCCESS) r = set_text(k + u"\\TypeLib", u"Version", ascii(version));
    return win32(r);
  });
}

HRESULT UnRegisterTypeLib(REFGUID libid, WORD major, WORD minor, LCID lcid, SYSKIND syskind) {
  const std::u16string key = version_key(libid, major, minor);
  const std::u16string locale = key + u"\\" + locale_key(lcid, syskind);
  std::u16string path;
  // The path is needed to find the interfaces, so it is read before any key is deleted. No path
  // here means this locale and platform are not registered.
  if (!get_text(locale, nullptr, &path)) return TYPE_E_REGISTRYACCESS;

  // The interfaces are those of the library registered there, while they still name it.
  ITypeLib* library = nullptr;
  // A library that no longer loads does not stop the removal: its interface keys are left and its
  // version keys are still deleted.
  if (SUCCEEDED(LoadTypeLib(path.c_str(), &library))) {
    const std::u16string id = guid_text(libid);
    HRESULT hr = for_each_automation_interface(library, [&](const TYPEATTR& a, const std::u16string&) {
      const std::u16string k = u"Interface\\" + guid_text(a.guid);
      std::u16string owner;
      // An interface without an owner, or owned by another library, is skipped with S_OK so that
      // the walk goes on. Case is ignored because a GUID may be stored in either.
      if (!get_text(k + u"\\TypeLib", nullptr, &owner) || _wcsicmp(owner.c_str(), id.c_str()) != 0) return S_OK;
      return win32(RegDeleteTreeW(HKEY_CLASSES_ROOT, k.c_str()));
    });
    library->Release();
    // The library's own keys are still there, so the call can be repeated: the path is found
    // again, and interfaces already deleted are skipped.
    if (FAILED(hr)) return hr;
  }

  // Drops the platform part: a path ending in "\409\win32" becomes one ending in "\409".
  const std::u16string lcid_key = locale.substr(0, locale.rfind(u'\\'));
  LONG e = RegDeleteKeyW(HKEY_CLASSES_ROOT, locale.c_str());
  // The locale key stays while another platform, such as win64, is registered under it.
  if (e == ERROR_SUCCESS && !has_subkeys(lcid_key)) e = RegDeleteKeyW(HKEY_CLASSES_ROOT, lcid_key.c_str());
  if (e != ERROR_SUCCESS) return win32(e);
  // The version goes when no other locale is left in it; the library when no other version is.
  bool other_locale = false;
  HKEY h = nullptr;
  if (RegOpenKeyExW(HKEY_CLASSES_ROOT, key.c_str(), 0, KEY_READ, &h) == ERROR_SUCCESS) {
    WCHAR name[256];
    for (DWORD i = 0;; ++i) {
      DWORD chars = 256;
      if (RegEnumKeyExW(h, i, name, &chars, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
      // FLAGS and HELPDIR belong to the version as a whole, so they do not keep it alive; any
      // other subkey is taken as a locale.
      if (_wcsicmp(name, u"FLAGS") != 0 && _wcsicmp(name, u"HELPDIR") != 0) other_locale = true;
    }
    RegCloseKey(h);
  }
  // The whole tree is deleted because FLAGS and HELPDIR are still below the version key.
  if (!other_locale) e = RegDeleteTreeW(HKEY_CLASSES_ROOT, key.c_str());
  const std::u16string library_key = key.substr(0, key.rfind(u'\\'));
  // If another locale was found, its version key is still below this one, so the library key stays
  // as well.
  if (e == ERROR_SUCCESS && !has_subkeys(library_key)) e = RegDeleteKeyW(HKEY_CLASSES_ROOT, library_key.c_str());
  return win32(e);
}
