// A program's settings key under HKEY_CURRENT_USER, opened (and created when
// missing) for reading and writing. Failures of the key itself raise
// CAtlException carrying the thread's last error, as the platform's registry
// wrappers do; a missing or unfitting value is not a failure. Reading never
// depends on the store being writable.
#pragma once

#include <platform/atl.h>
#include <platform/registry.h>

namespace slideshow {

class SettingsKey {
 public:
  // Opens or creates HKEY_CURRENT_USER\path with KEY_READ | KEY_WRITE.
  explicit SettingsKey(LPCWSTR path);
  // For reading only: as above, but when the key cannot be created (a
  // read-only or full configuration folder) it is opened to read, and when it
  // does not exist either it reads as empty: every value is absent.
  struct ForReading {};
  SettingsKey(LPCWSTR path, ForReading);
  // Closes quietly if Close was not called (an exception is on its way).
  ~SettingsKey();
  SettingsKey(const SettingsKey&) = delete;
  SettingsKey& operator=(const SettingsKey&) = delete;

  // The value's bytes as an unsigned little-endian number when it exists and
  // holds at most 4 bytes (shorter data zero-extended, the type not looked
  // at); otherwise false and *value untouched.
  bool ReadDword(LPCWSTR name, DWORD* value);
  // Writes a REG_DWORD of 4 bytes.
  void WriteDword(LPCWSTR name, DWORD value);
  void Close();

  // Null when a key for reading could not be had.
  HKEY handle() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// A REG_DWORD setting and the member it lives in.
struct DwordSetting {
  LPCWSTR name;
  DWORD* value;
};

// Reads each setting in order over its member (absent ones keep theirs).
template <size_t N>
void load_settings(LPCWSTR path, const DwordSetting (&settings)[N]) {
  SettingsKey key(path, SettingsKey::ForReading{});
  for (const DwordSetting& s : settings) key.ReadDword(s.name, s.value);
  key.Close();
}

// Writes each setting in order; the first failure raises and leaves the
// values before it written.
template <size_t N>
void save_settings(LPCWSTR path, const DwordSetting (&settings)[N]) {
  SettingsKey key(path);
  for (const DwordSetting& s : settings) key.WriteDword(s.name, *s.value);
  key.Close();
}

}  // namespace slideshow
