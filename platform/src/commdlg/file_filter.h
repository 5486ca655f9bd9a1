// The filter list of the file dialogs.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include <platform/types.h>

namespace platform::commdlg {

// (description, pattern) pairs of a double-zero-terminated list; a
// description without a pattern ends the list. Null gives none.
std::vector<std::pair<std::u16string, std::u16string>> parse_filter(const WCHAR* list);

}  // namespace platform::commdlg
