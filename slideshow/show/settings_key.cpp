/*
 * Reads and writes 32-bit settings through one registry key handle. Opening for writing, writing
 * and closing raise on failure, while reading a value just returns false, so callers keep their
 * defaults. key_ is null while no open handle is owned, which ReadDword, Close and the destructor
 * test.
 */
#include "show/settings_key.h"

namespace slideshow {

namespace {
[[noreturn]] void raise(LONG error) {
  // Registry functions return their error instead of setting it, so it is stored for GetLastError
  // as well.
  SetLastError(static_cast<DWORD>(error));
  AtlThrow(HRESULT_FROM_WIN32(static_cast<DWORD>(error)));
}
}  // namespace

SettingsKey::SettingsKey(LPCWSTR path) {
  LONG e = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, &key_, nullptr);
  if (e != ERROR_SUCCESS) {
    key_ = nullptr;
    raise(e);
  }
}

SettingsKey::SettingsKey(LPCWSTR path, ForReading) {
  LONG e = RegCreateKeyExW(HKEY_CURRENT_USER, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_READ | KEY_WRITE,
                           nullptr, &key_, nullptr);
  if (e == ERROR_SUCCESS) return;
  key_ = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key_) != ERROR_SUCCESS) key_ = nullptr;
}

SettingsKey::~SettingsKey() {
  if (key_) RegCloseKey(key_);
}

bool SettingsKey::ReadDword(LPCWSTR name, DWORD* value) {
  if (!key_) return false;
  if (RegQueryValueExW(key_, name, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return false;
  BYTE bytes[4] = {0, 0, 0, 0};
  DWORD size = sizeof bytes;
  // Data over 4 bytes fails here with ERROR_MORE_DATA; shorter data leaves zeros above it, so the
  // bytes 2C 01 read as 300.
  if (RegQueryValueExW(key_, name, nullptr, nullptr, bytes, &size) != ERROR_SUCCESS) return false;
  *value = static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 | static_cast<DWORD>(bytes[2]) << 16 |
           static_cast<DWORD>(bytes[3]) << 24;
  return true;
}

void SettingsKey::WriteDword(LPCWSTR name, DWORD value) {
  // Low byte first, matching ReadDword: 999 is stored as E7 03 00 00.
  const BYTE bytes[4] = {static_cast<BYTE>(value), static_cast<BYTE>(value >> 8), static_cast<BYTE>(value >> 16),
                         static_cast<BYTE>(value >> 24)};
  LONG e = RegSetValueExW(key_, name, 0, REG_DWORD, bytes, sizeof bytes);
  if (e != ERROR_SUCCESS) raise(e);
}

void SettingsKey::Close() {
  if (!key_) return;
  HKEY key = key_;
  // Cleared before closing, so that when raise throws, the destructor does not close the handle
  // again.
  key_ = nullptr;
  LONG e = RegCloseKey(key);
  if (e != ERROR_SUCCESS) raise(e);
}

}  // namespace slideshow
