// The description of the process's windows as text (one line a window,
// children indented, then the menu bars) and as a picture. Controls say what
// they show beyond their window text through a describer of their class, so
// the description needs no knowledge of any control and no backend.
#pragma once

#include <string>
#include <vector>

#include <platform/types.h>

namespace platform::user {

// What a control shows besides its window text.
struct ControlFacts {
  int checked = -1;                  // -1: not a control with a check state
  std::vector<std::u16string> rows;  // list rows; a row's columns separated by a tab
};
// Fills what the control `h` shows; called for every window of the class.
using DescribeControl = void (*)(HWND h, ControlFacts& facts);
// Names the describer of the windows of a class (by name, without regard to
// case); a second call for the same class replaces the first.
void set_class_describer(const char16_t* class_name, DescribeControl describe);

// Every top-level window in creation order with its children:
//   window 0x10000 class="Button" id=1 text="OK" rect=L,T,R,B client=WxH visible=1 enabled=1
// then minimized=1, active=1, focus=1, checked=N as they apply, and a
// control's rows as "row N: TEXT" lines under it.
std::string describe_windows();
// The menu bar of every top-level window that has one: "menu of 0x...",
// then its pop-ups, items and separators with their check and grey state.
std::string describe_menus();
// The client area of `h` with its visible children, as a PNG file. False
// when `h` is no window or the file cannot be written.
bool write_client_png(HWND h, const std::string& path);

// The notation of the description, for records that follow it: a text in
// double quotes (UTF-8; `"` and `\` escaped, a line break as \n), a handle
// or number in hexadecimal after 0x.
std::string quoted(const std::u16string& text);
std::string hex(uintptr_t value);

}  // namespace platform::user
