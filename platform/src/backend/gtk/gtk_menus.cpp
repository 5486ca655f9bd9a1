/*
 * Builds GTK menus from the layer's item descriptions. fill_menu walks the items and calls itself
 * for submenus; item_widget makes each entry, with its text split by mnemonic_label into label and
 * shortcut. A chosen command reaches the program through on_activate, which reads the Command
 * attached to the item's signal.
 */
#include "backend/gtk/gtk_menus.h"

#include <platform/utf.h>

namespace platform::gtk {
namespace {

// The callback of a command item, owned by the item.
struct Command {
  UINT id;
  bool checked;
  // A copy for each item, so the function given to fill_menu need not outlive the call.
  std::function<void(UINT)> chosen;
};

void on_activate(GtkMenuItem* item, gpointer data) {
  auto* c = static_cast<Command*>(data);
  // The program decides the check mark; GTK's own toggle is undone (without
  // a second activation) before the program hears of the choice.
  if (GTK_IS_CHECK_MENU_ITEM(item) &&
      gtk_check_menu_item_get_active(GTK_CHECK_MENU_ITEM(item)) != c->checked) {
    // Setting the mark activates the item again; unblocked, this handler would call itself and
    // report the choice twice.
    g_signal_handlers_block_by_func(item, reinterpret_cast<gpointer>(on_activate), data);
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), c->checked);
    g_signal_handlers_unblock_by_func(item, reinterpret_cast<gpointer>(on_activate), data);
  }
  c->chosen(c->id);
}

// Runs when GTK drops the signal connection, at the latest with the item itself.
void free_command(gpointer data, GClosure*) { delete static_cast<Command*>(data); }

GtkWidget* item_widget(const MenuItemInfo& info) {
  std::string shortcut;
  std::string label = mnemonic_label(info.text, &shortcut);
  // Only a checked item without a submenu becomes a check item; an unchecked one is a plain item
  // with no mark to toggle.
  GtkWidget* item = info.checked && !info.popup && info.items.empty()
                        ? gtk_check_menu_item_new_with_mnemonic(label.c_str())
                        : gtk_menu_item_new_with_mnemonic(label.c_str());
  if (info.checked && GTK_IS_CHECK_MENU_ITEM(item))
    gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(item), TRUE);
  if (!shortcut.empty()) {
    // The label and the shortcut text side by side, the shortcut at the end.
    GtkWidget* old = gtk_bin_get_child(GTK_BIN(item));
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 24);
    // Removing the label drops the item's reference, which could be the last; this one keeps it
    // alive until the box holds it.
    g_object_ref(old);
    gtk_container_remove(GTK_CONTAINER(item), old);
    gtk_box_pack_start(GTK_BOX(box), old, TRUE, TRUE, 0);
    g_object_unref(old);
    GtkWidget* keys = gtk_label_new(shortcut.c_str());
    gtk_style_context_add_class(gtk_widget_get_style_context(keys), "accelerator");
    gtk_box_pack_end(GTK_BOX(box), keys, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(item), box);
  }
  gtk_widget_set_sensitive(item, !info.grayed);
  return item;
}

}  // namespace

std::string mnemonic_label(const std::u16string& text, std::string* shortcut) {
  std::u16string out;
  size_t i = 0;
  for (; i < text.size(); ++i) {
    char16_t c = text[i];
    if (c == u'\t') break;
    if (c == u'&') {
      // "A && B" gives "A & B", while a single '&' at the end or just before the tab is dropped.
      if (i + 1 < text.size() && text[i + 1] == u'&') {
        out += u'&';
        ++i;
      } else if (i + 1 < text.size() && text[i + 1] != u'\t') {
        out += u'_';
      }
    } else if (c == u'_') {
      out += u"__";
    } else {
      out += c;
    }
  }
  // The loop stopped at the tab, if there was one: "&Konec\tAlt+F4" leaves "Alt+F4" here. Without
  // a tab the caller's string is emptied.
  if (shortcut) *shortcut = i < text.size() ? to_utf8(text.substr(i + 1)) : std::string();
  return to_utf8(out);
}

void fill_menu(GtkMenuShell* shell, const std::vector<MenuItemInfo>& items,
               const std::function<void(UINT)>& chosen) {
  for (const MenuItemInfo& info : items) {
    GtkWidget* item;
    if (info.separator) {
      item = gtk_separator_menu_item_new();
    } else {
      item = item_widget(info);
      // A popup without items still gets its empty submenu, and no command.
      if (info.popup || !info.items.empty()) {
        GtkWidget* sub = gtk_menu_new();
        fill_menu(GTK_MENU_SHELL(sub), info.items, chosen);
        gtk_menu_item_set_submenu(GTK_MENU_ITEM(item), sub);
      } else {
        // Connected after the check state is set, which activates the item.
        g_signal_connect_data(item, "activate", G_CALLBACK(on_activate),
                              new Command{info.id, info.checked, chosen}, free_command, GConnectFlags(0));
      }
    }
    gtk_widget_show_all(item);
    gtk_menu_shell_append(shell, item);
  }
}

}  // namespace platform::gtk
