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
const WCHAR kHelpText[] = u"Promítne vybraný obrázek/obrázky";

// The failure a call has just reported, never S_OK.
HRESULT last_error() {
  DWORD error = GetLastError();
  return error ? HRESULT_FROM_WIN32(error) : E_FAIL;
}
}  // namespace

STDMETHODIMP Aplikace::Initialize(PCIDLIST_ABSOLUTE, IDataObject* data, HKEY) {
  if (!data) return E_INVALIDARG;
  FORMATETC format = {CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium = {};
  if (FAILED(data->GetData(&format, &medium))) return E_INVALIDARG;
  HDROP drop = reinterpret_cast<HDROP>(medium.hGlobal);
  UINT count = DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
  m_files.clear();
  for (UINT i = 0; i < count; ++i) {
    WCHAR path[MAX_PATH] = {};
    DragQueryFileW(drop, i, path, MAX_PATH);
    m_files.emplace_back(path);
  }
  ReleaseStgMedium(&medium);
  return S_OK;
}

STDMETHODIMP Aplikace::QueryContextMenu(HMENU menu, UINT index, UINT first_id, UINT, UINT flags) {
  if (flags & CMF_DEFAULTONLY) return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 0);
  // The shell shows the menu whether or not our item made it in.
  InsertMenuW(menu, index, MF_BYPOSITION | MF_STRING, first_id, kMenuText);
  return MAKE_HRESULT(SEVERITY_SUCCESS, 0, 1);
}

STDMETHODIMP Aplikace::GetCommandString(UINT_PTR command, UINT flags, UINT*, LPSTR name, UINT size) {
  // Only wide-character requests get the text; narrow ones have none to give.
  if (flags & GCS_UNICODE) {
    if (command == 0) lstrcpynW(reinterpret_cast<LPWSTR>(name), kHelpText, static_cast<int>(size));
    return S_OK;
  }
  return (flags & GCS_HELPTEXTA) ? S_OK : E_FAIL;
}

STDMETHODIMP Aplikace::InvokeCommand(CMINVOKECOMMANDINFO* info) {
  if (!info) return E_INVALIDARG;
  // Only our one command, given by its offset; a verb given as text is not ours.
  if (reinterpret_cast<ULONG_PTR>(info->lpVerb) != 0) return S_OK;

  WCHAR folder[MAX_PATH] = {};
  HMODULE self = reinterpret_cast<HMODULE>(const_cast<char*>(&own_module_marker));
  if (!GetModuleFileNameW(self, folder, MAX_PATH)) return last_error();
  if (!PathRemoveFileSpecW(folder)) return E_FAIL;
  std::u16string program = std::u16string(folder) + u"/slideshow";
  std::u16string line = slideshow_command_line(m_files);

  STARTUPINFOW startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = SW_SHOW;
  PROCESS_INFORMATION process = {};
  // Unlike a shell's silence, the caller learns that nothing started.
  if (!CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process))
    return last_error();
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return S_OK;
}

OBJECT_ENTRY_AUTO(CLSID_Slidemenu, Aplikace)
