// The text dump and the screenshots of the test driver.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <platform/types.h>

namespace platform {

// What a control adds to its window's line: its check state and its rows
// (list boxes, list views; columns separated by a tab).
struct DumpExtra {
  int checked = -1;  // -1: not a checkable control
  std::vector<std::u16string> rows;
};
// Called for every window of a dump; a hook fills what it knows about the
// window's control and leaves the rest.
using DumpHook = std::function<void(HWND, DumpExtra&)>;
void add_dump_hook(DumpHook hook);

// Every window (handle, class, id, text, rectangle, visible, checked, rows),
// the menus with their check and grey state, every message box shown, the
// dialogs and switches the backend recorded.
std::string dump_text();
// The client area of `window` with its children, as PNG. False on failure.
bool write_screenshot(HWND window, const std::string& path);

}  // namespace platform
