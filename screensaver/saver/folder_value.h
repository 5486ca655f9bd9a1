// The folder setting: a REG_SZ value of the settings key.
#pragma once

#include <platform/atl.h>

#include "show/settings_key.h"

namespace screensaver {

// Reads `name` into `*folder` (the text up to the first zero) when it exists;
// an absent value leaves `*folder` as it was and returns false. A value of
// another type than REG_SZ raises CAtlException (ERROR_INVALID_DATA), as a
// failed read does.
bool read_folder(slideshow::SettingsKey& key, LPCWSTR name, CString* folder);

// Writes `folder` as REG_SZ with its terminating zero; a failure raises.
void write_folder(slideshow::SettingsKey& key, LPCWSTR name, LPCWSTR folder);

}  // namespace screensaver
