// Menus of the layer as GTK menus: the menu bar of a window and modal pop-up
// menus.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <string>

#include "backend/backend.h"

namespace platform::gtk {

// A menu text with '&' mnemonics ("&Konec", "A && B") as a GTK mnemonic label
// ("_Konec", "A & B"); a literal '_' is doubled. Whatever follows a tab is the
// shortcut text, returned apart in `shortcut`.
std::string mnemonic_label(const std::u16string& text, std::string* shortcut = nullptr);

// Fills `shell` (a GtkMenuBar or GtkMenu) with the items; choosing a command
// calls `chosen` with its id.
void fill_menu(GtkMenuShell* shell, const std::vector<MenuItemInfo>& items,
               const std::function<void(UINT)>& chosen);

}  // namespace platform::gtk
