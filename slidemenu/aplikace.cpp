#include "aplikace.h"

#include <platform/files.h>
#include <platform/process.h>
#include <platform/shell.h>
#include <platform/strings.h>
#include <platform/user.h>

#include "command_line.h"

namespace {
// An address inside this library: GetModuleFileNameW names the library, not the host.
const char own_module_marker = 0;
const WCHAR kMenuText[] = u"Promítnout obrázek(-y)";
const WCHAR kHelpText[] = u"Promítnout vybrané obrázky";
}  // namespace

STDMETHODIMP Aplikace::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) {
  if (!data) return E_INVALIDARG;
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  HRESULT hr = data->GetData(&format, &medium);
  if (FAILED(hr)) return hr;
  HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
  std::vector<std::u16string> files;
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  for (UINT i = 0; i < count; ++i) {
    WCHAR path[MAX_PATH] = {};
    if (DragQueryFileW(drop, i, path, MAX_PATH)) files.emplace_back(path);
  }
  ReleaseStgMedium(&medium);
  m_files = std::move(files);
  return count ? S_OK : E_INVALIDARG;
}

STDMETHODIMP Aplikace::QueryContextMenu(HMENU menu, UINT index, UINT first_id, UINT, UINT flags) {
  if (flags & CMF_DEFAULTONLY) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
  if (!InsertMenuW(menu, index, MF_BYPOSITION | MF_STRING, first_id, kMenuText))
    return HRESULT_FROM_WIN32(GetLastError());
  return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
}

STDMETHODIMP Aplikace::GetCommandString(UINT_PTR command, UINT flags, UINT*, LPSTR name, UINT size) {
  if (command != 0) return E_INVALIDARG;
  if (flags == GCS_HELPTEXTW) {
    if (!name || size == 0) return E_INVALIDARG;
    lstrcpynW(reinterpret_cast<LPWSTR>(name), kHelpText, static_cast<int>(size));
    return S_OK;
  }
  return E_INVALIDARG;
}

STDMETHODIMP Aplikace::InvokeCommand(CMINVOKECOMMANDINFO* info) {
  if (!info) return E_INVALIDARG;
  // A verb given as text is not ours; an offset other than 0 neither.
  if (reinterpret_cast<ULONG_PTR>(info->lpVerb) >> 16) return E_INVALIDARG;
  if (LOWORD(reinterpret_cast<ULONG_PTR>(info->lpVerb)) != 0) return E_INVALIDARG;

  WCHAR folder[MAX_PATH] = {};
  HMODULE self = reinterpret_cast<HMODULE>(const_cast<char*>(&own_module_marker));
  if (!GetModuleFileNameW(self, folder, MAX_PATH)) return E_FAIL;
  if (!PathRemoveFileSpecW(folder)) return E_FAIL;
  std::u16string program = std::u16string(folder) + u"/slideshow";
  std::u16string line = slideshow_command_line(m_files);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return HRESULT_FROM_WIN32(GetLastError());
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return S_OK;
}

OBJECT_ENTRY_AUTO(CLSID_Slidemenu, Aplikace)
