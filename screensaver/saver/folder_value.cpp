/*
 * Stores and loads a folder path as registry text, turning registry errors into exceptions.
 * Loading asks for type and size first, then fetches the bytes; a null key handle or a failed size
 * query returns false instead of raising.
 */
#include "saver/folder_value.h"

#include <vector>

#include <platform/registry.h>
#include <platform/strings.h>

namespace screensaver {

namespace {
[[noreturn]] void raise(LONG error) {
  SetLastError(static_cast<DWORD>(error));
  AtlThrow(HRESULT_FROM_WIN32(static_cast<DWORD>(error)));
}
}  // namespace

bool read_folder(slideshow::SettingsKey& key, LPCWSTR name, CString* folder) {
  DWORD type = 0, size = 0;
  if (!key.handle()) return false;
  if (RegQueryValueExW(key.handle(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return false;
  if (type != REG_SZ) raise(ERROR_INVALID_DATA);
  // Room for every byte (an odd last one too) and a zero after them, so
  // unterminated text ends.
  std::vector<WCHAR> text((size + 1) / 2 + 1, 0);
  // The last WCHAR is left out of the offered size and stays zero: 7 stored bytes give 5 units, of
  // which 8 bytes are offered.
  DWORD bytes = static_cast<DWORD>((text.size() - 1) * sizeof(WCHAR));
  LONG e = RegQueryValueExW(key.handle(), name, nullptr, &type, reinterpret_cast<BYTE*>(text.data()), &bytes);
  if (e != ERROR_SUCCESS) raise(e);
  *folder = text.data();
  return true;
}

void write_folder(slideshow::SettingsKey& key, LPCWSTR name, LPCWSTR folder) {
  const DWORD bytes = static_cast<DWORD>((wcslen(folder) + 1) * sizeof(WCHAR));
  LONG e = RegSetValueExW(key.handle(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(folder), bytes);
  if (e != ERROR_SUCCESS) raise(e);
}

}  // namespace screensaver
