// Loading a type library from a module's resources or from a file.
#include <fstream>
#include <sstream>

#include <platform/atl_helpers.h>
#include <platform/files.h>
#include <platform/resources.h>
#include <platform/shell.h>
#include <platform/typelib.h>
#include <platform/utf.h>

namespace {

// The returned count sizes the string, so a failed call, which counts 0, gives an empty path that
// callers can test.
std::u16string module_file(HINSTANCE module) {
  WCHAR path[MAX_PATH];
  DWORD n = GetModuleFileNameW(module, path, MAX_PATH);
  return std::u16string(path, n);
}

// The number after the last backslash of "path\N", or 0 when there is none.
UINT resource_suffix(std::u16string_view file, size_t* cut) {
  size_t slash = file.rfind(u'\\');
  // A suffix of more than five digits is refused, which keeps n at 99999 or less. `cut` is written
  // only once the whole suffix has proved to be digits.
  if (slash == std::u16string_view::npos || slash + 1 == file.size() || file.size() - slash > 6) return 0;
  UINT n = 0;
  for (char16_t c : file.substr(slash + 1)) {
    if (c < u'0' || c > u'9') return 0;
    // For "\12" n goes from 0 to 1 to 12.
    n = n * 10 + (c - u'0');
  }
  *cut = slash;
  return n;
}

// The description text: a resource of this module, or a file.
bool description_text(std::u16string_view file, std::string* text) {
  std::u16string own = module_file(platform::module_instance());
  UINT id = 1;
  size_t cut = 0;
  // The number selects a resource only when the rest is exactly this module's own path; any other
  // name, such as "C:\data\7", is still opened as a file. Without a number the module's resource 1
  // is used.
  if (UINT n = resource_suffix(file, &cut); n && file.substr(0, cut) == own) {
    id = n;
    file = file.substr(0, cut);
  }
  if (!own.empty() && file == own) {
    HMODULE module = platform::module_instance();
    HRSRC res = FindResourceW(module, MAKEINTRESOURCEW(id), u"TYPELIB");
    if (!res) return false;
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, res)));
    if (!bytes) return false;
    // The resource bytes belong to the module, so they are copied and not freed here.
    text->assign(bytes, SizeofResource(module, res));
    return true;
  }
  std::ifstream in(platform::to_utf8(file), std::ios::binary);
  if (!in) return false;
  std::stringstream s;
  s << in.rdbuf();
  *text = s.str();
  return !in.bad();
}

}  // namespace

HRESULT LoadTypeLib(LPCOLESTR file, ITypeLib** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  // The output is already null here, so a failure from this point on leaves the caller nothing to
  // release.
  if (!file) return E_INVALIDARG;
  std::string text;
  platform::TypeLibraryDescription description;
  if (!description_text(file, &text) || !platform::parse_type_library(platform::to_utf16(text), &description))
    return TYPE_E_CANTLOADLIBRARY;
  return platform::create_type_library(std::move(description), out);
}

HRESULT AtlLoadTypeLib(HINSTANCE module, LPCOLESTR index, BSTR* path, ITypeLib** out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  if (path) *path = nullptr;
  std::u16string file = module_file(module);
  if (file.empty()) return HRESULT_FROM_WIN32(ERROR_MOD_NOT_FOUND);
  // The index is plain text joined to the path: "\2" turns "C:\app.dll" into "C:\app.dll\2", which
  // description_text takes apart again.
  if (index) file += index;
  HRESULT hr = LoadTypeLib(file.c_str(), out);
  if (FAILED(hr) || !path) return hr;
  *path = SysAllocString(file.c_str());
  // The library was already handed out when the path is copied. If that copy fails, the library is
  // taken back, so that a failed call leaves the caller owning neither.
  if (*path) return S_OK;
  (*out)->Release();
  *out = nullptr;
  return E_OUTOFMEMORY;
}

HRESULT AtlRegisterTypeLib(HINSTANCE module, LPCOLESTR index) {
  BSTR path = nullptr;
  ITypeLib* library = nullptr;
  HRESULT hr = AtlLoadTypeLib(module, index, &path, &library);
  if (FAILED(hr)) return hr;
  std::u16string folder = module_file(module);
  // The cut is made in place by writing a zero, which the string object does not notice; resizing
  // to the new length brings the two into step.
  PathRemoveFileSpecW(folder.data());
  folder.resize(platform::wcslen16(folder.c_str()));
  hr = RegisterTypeLib(library, path, folder.c_str());
  library->Release();
  SysFreeString(path);
  return hr;
}

HRESULT AtlUnRegisterTypeLib(HINSTANCE module, LPCOLESTR index) {
  ITypeLib* library = nullptr;
  HRESULT hr = AtlLoadTypeLib(module, index, nullptr, &library);
  if (FAILED(hr)) return hr;
  TLIBATTR* attr = nullptr;
  hr = library->GetLibAttr(&attr);
  if (SUCCEEDED(hr)) {
    hr = UnRegisterTypeLib(attr->guid, attr->wMajorVerNum, attr->wMinorVerNum, attr->lcid, attr->syskind);
    // The attributes are read by the call above, so they are given back after it, and before the
    // library that frees them is released.
    library->ReleaseTLibAttr(attr);
  }
  library->Release();
  return hr;
}

namespace platform {

HRESULT module_type_info(REFGUID libid, WORD major, WORD minor, REFIID iid, ITypeInfo** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  ITypeLib* library = nullptr;
  // No index means resource 1 of this module, and no path is asked for.
  HRESULT hr = AtlLoadTypeLib(module_instance(), nullptr, nullptr, &library);
  if (FAILED(hr)) return hr;
  TLIBATTR* attr = nullptr;
  hr = library->GetLibAttr(&attr);
  if (SUCCEEDED(hr)) {
    // The comparison is finished before the attributes are released, since `attr` is gone
    // afterwards. Another GUID or version counts as a library that cannot be loaded.
    bool same = attr->guid == libid && attr->wMajorVerNum == major && attr->wMinorVerNum == minor;
    library->ReleaseTLibAttr(attr);
    hr = same ? library->GetTypeInfoOfGuid(iid, out) : TYPE_E_CANTLOADLIBRARY;
  }
  // A type information object holds its own reference to its library, so *out stays usable after
  // this release.
  library->Release();
  return hr;
}

}  // namespace platform
