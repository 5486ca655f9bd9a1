// Checks of what a program's resource file declares: its main window's class
// record, strings, bitmaps, icons and menus. The values are each program's
// own; the ways of reading them back are the same everywhere.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <platform/types.h>
#include <platform/user.h>

namespace program_test {

// The redraw style, the class name, background brush and menu, and one icon
// for both sizes.
void expect_class_record(const WNDCLASSEXW& wc, const char16_t* class_name, HBRUSH background, int menu_id);

// String resource `id` is `text`, whole.
void expect_string(UINT id, const std::u16string& text);

// Bitmap resource `id` loads at width x height.
void expect_bitmap_size(int id, int width, int height);

// Icon resource `id` loads at 32 and 48 pixels, from the embedded
// "<stem>_32.png" and "<stem>_48.png", each of 256 colours: an 8-bit palette
// PNG.
void expect_palette_icons(int id, const std::string& stem);

// The ARGB of pixel (x, y) of icon resource `id` loaded at size x size; 0,
// and a failed test, when it does not load.
uint32_t icon_pixel(int id, int size, int x, int y);

// An item a menu must hold; a null text is a separator.
struct MenuItem {
  const char16_t* text;
  UINT id;
};
struct MenuPopup {
  const char16_t* text;
  std::vector<MenuItem> items;
};
// Menu resource `id` holds exactly these popups, their items in this order.
void expect_menu(int id, const std::vector<MenuPopup>& popups);

}  // namespace program_test
