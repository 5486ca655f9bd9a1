// Item lists of file-system folders: one item holding the path, then the
// terminating zero-sized item.
#pragma once

#include <optional>
#include <string>

#include <platform/commdlg.h>

namespace platform::commdlg {

// A new list for `path` (task allocator), or null when it is too long.
PIDLIST_ABSOLUTE make_item(const std::u16string& path);
// The path an item list names; nothing for lists this layer did not make.
std::optional<std::u16string> item_path(PCIDLIST_ABSOLUTE pidl);

}  // namespace platform::commdlg
