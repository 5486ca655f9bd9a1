// Menus: bars and pop-ups, their items, and menus from the resource table.
#include <algorithm>

#include <platform/resources.h>

#include "user/user_state.h"

namespace platform::user {

namespace {

// A pop-up item uses submenu and leaves id at 0; any other item uses id and leaves submenu null.
// MF_POPUP in flags tells which one applies.
struct MenuItem {
  UINT flags = 0;  // MF_ flags kept: GRAYED, DISABLED, CHECKED, POPUP, SEPARATOR, ...
  UINT id = 0;
  HMENU submenu = nullptr;
  std::u16string text;
};

struct Menu {
  bool popup = false;
  std::vector<MenuItem> items;
};

// All menus live in this one table and refer to each other by handle. A handle may outlive its
// menu, so code looks it up again before each use and has to expect null.
HandleTable<Menu>& menus() {
  static HandleTable<Menu> t{0x4000000};
  return t;
}

Menu* menu_of(HMENU m) { return menus().get(m); }

// The item `item` names (by position or, searching pop-ups too, by command).
bool find_item(HMENU m, UINT item, UINT flags, Menu** owner, size_t* index) {
  Menu* menu = menu_of(m);
  if (!menu) return false;
  // A position counts only the items directly in m; pop-ups are not entered.
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return false;
    *owner = menu;
    *index = item;
    return true;
  }
  // The search goes depth first in item order and the first match wins, so the owner returned may
  // be a nested pop-up and not m. Separators never match by id. On failure owner and index are
  // left unset.
  for (size_t i = 0; i < menu->items.size(); ++i) {
    MenuItem& it = menu->items[i];
    if (!(it.flags & MF_POPUP) && !(it.flags & MF_SEPARATOR) && it.id == item) {
      *owner = menu;
      *index = i;
      return true;
    }
    if ((it.flags & MF_POPUP) && find_item(it.submenu, item, flags, owner, index)) return true;
  }
  // A pop-up may also be named by its handle.
  for (size_t i = 0; i < menu->items.size(); ++i) {
    if ((menu->items[i].flags & MF_POPUP) &&
        reinterpret_cast<UINT_PTR>(menu->items[i].submenu) == item) {
      *owner = menu;
      *index = i;
      return true;
    }
  }
  return false;
}

// The id argument has two meanings: a submenu handle with MF_POPUP, else a command id. It fails
// only when that submenu doesn't exist.
bool make_item(UINT flags, UINT_PTR id, LPCWSTR text, MenuItem* out) {
  // Keeps only what describes the item; MF_BYPOSITION, which tells where to insert it, is dropped.
  out->flags = flags & (MF_GRAYED | MF_DISABLED | MF_CHECKED | MF_POPUP | MF_SEPARATOR |
                        MF_MENUBARBREAK | MF_MENUBREAK | MF_DEFAULT | MF_RIGHTJUSTIFY |
                        MF_BITMAP | MF_OWNERDRAW);
  if (flags & MF_POPUP) {
    out->submenu = reinterpret_cast<HMENU>(id);
    if (!menu_of(out->submenu)) return false;
  } else {
    out->id = static_cast<UINT>(id);
  }
  // For these kinds the text argument need not point to a string, so it must not be read as one.
  if (!(flags & (MF_SEPARATOR | MF_BITMAP | MF_OWNERDRAW)) && text)
    out->text = text;
  return true;
}

// The backend draws from a description, not from the live menu, so a changed bar has to be
// described and handed over again.
void refresh_bars_with(HMENU m) {
  state().windows.for_each([&](uintptr_t, Window& w) {
    if (w.menu == m && w.has_surface) update_menu_bar(w.handle);
  });
}

// Copies the menu tree into plain data for the backend. Grayed and disabled items look the same
// there, and a pop-up whose menu is gone is listed with no items.
void describe_items(const Menu& m, std::vector<MenuItemInfo>& out) {
  for (auto& it : m.items) {
    MenuItemInfo i;
    i.id = it.id;
    i.text = it.text;
    i.separator = (it.flags & MF_SEPARATOR) != 0;
    i.checked = (it.flags & MF_CHECKED) != 0;
    i.grayed = (it.flags & (MF_GRAYED | MF_DISABLED)) != 0;
    i.popup = (it.flags & MF_POPUP) != 0;
    if (i.popup)
      if (Menu* sub = menu_of(it.submenu)) describe_items(*sub, i.items);
    out.push_back(std::move(i));
  }
}

// Builds the menu tree from resource data, children first, because AppendMenuW refuses a pop-up
// whose menu doesn't exist yet. Apart from the pop-up bit, resource flags are passed on unchanged
// and so must have the MF_ values.
HMENU build(const std::vector<MenuItemResource>& items, bool popup) {
  HMENU m = popup ? CreatePopupMenu() : CreateMenu();
  for (auto& r : items) {
    UINT flags = r.flags & ~static_cast<UINT>(kMenuPopup);
    if (r.flags & kMenuPopup) {
      HMENU sub = build(r.items, true);
      AppendMenuW(m, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), r.text);
    } else if ((r.flags & kMenuSeparator) || !r.text) {
      AppendMenuW(m, MF_SEPARATOR, 0, nullptr);
    } else {
      AppendMenuW(m, flags, r.id, r.text);
    }
  }
  return m;
}

}  // namespace

bool menu_exists(HMENU m) { return menu_of(m) != nullptr; }

platform::MenuInfo describe_menu(HMENU m) {
  platform::MenuInfo info;
  if (Menu* menu = menu_of(m)) describe_items(*menu, info.items);
  return info;
}

// Does nothing until the window has a surface. A menu handle that no longer exists counts as no
// menu, so the bar is taken away.
void update_menu_bar(HWND h) {
  Window* w = get(h);
  if (!w || !w->has_surface) return;
  if (w->menu && menu_of(w->menu)) {
    // The description lives only until the end of this block.
    platform::MenuInfo info = describe_menu(w->menu);
    backend().surface_set_menu(h, &info);
  } else {
    backend().surface_set_menu(h, nullptr);
  }
}

}  // namespace platform::user

using namespace platform::user;

HMENU CreateMenu() { return menus().add<HMENU>(std::make_unique<Menu>()); }

HMENU CreatePopupMenu() {
  auto m = std::make_unique<Menu>();
  m->popup = true;
  return menus().add<HMENU>(std::move(m));
}

// Destroys the menu and every pop-up below it.
BOOL DestroyMenu(HMENU m) {
  Menu* menu = menu_of(m);
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The submenu handles are copied out first, because menu must not be used once its entry is
  // removed.
  std::vector<HMENU> subs;
  for (auto& it : menu->items)
    if (it.flags & MF_POPUP) subs.push_back(it.submenu);
  // Removing m before its pop-ups ends the recursion if one of them leads back to m. The check in
  // the loop below also skips a pop-up that was attached twice and is already gone.
  menus().remove(m);
  for (HMENU s : subs)
    if (menu_of(s)) DestroyMenu(s);
  return TRUE;
}

BOOL IsMenu(HMENU m) { return menu_of(m) != nullptr; }

// Inserts before the item named by position. By command, that item may sit in a nested pop-up, and
// the new one then goes there too. If nothing matches, or the position is past the end, the item
// is appended to m.
BOOL InsertMenuW(HMENU m, UINT position, UINT flags, UINT_PTR id, LPCWSTR text) {
  Menu* menu = menu_of(m);
  MenuItem item;
  if (!menu || !make_item(flags, id, text, &item)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  Menu* owner = menu;
  size_t index = menu->items.size();
  if (flags & MF_BYPOSITION) {
    if (position < menu->items.size()) index = position;
  } else if (!find_item(m, position, flags, &owner, &index)) {
    owner = menu;
    index = menu->items.size();
  }
  owner->items.insert(owner->items.begin() + static_cast<long>(index), std::move(item));
  refresh_bars_with(m);
  return TRUE;
}

BOOL AppendMenuW(HMENU m, UINT flags, UINT_PTR id, LPCWSTR text) {
  // The largest UINT is past the end of the list, so InsertMenuW appends.
  return InsertMenuW(m, static_cast<UINT>(-1), (flags & ~MF_BYCOMMAND) | MF_BYPOSITION, id, text);
}

static BOOL remove_item(HMENU m, UINT position, UINT flags, bool destroy) {
  Menu* owner;
  size_t index;
  if (!find_item(m, position, flags, &owner, &index)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  // The item is copied because erase destroys the original, and its flags and submenu are still
  // needed afterwards.
  MenuItem item = owner->items[index];
  owner->items.erase(owner->items.begin() + static_cast<long>(index));
  if (destroy && (item.flags & MF_POPUP)) DestroyMenu(item.submenu);
  refresh_bars_with(m);
  return TRUE;
}

// Deleting also destroys the item's pop-up. RemoveMenu only detaches it, so the caller still has
// to destroy it or attach it elsewhere.
BOOL DeleteMenu(HMENU m, UINT position, UINT flags) { return remove_item(m, position, flags, true); }
BOOL RemoveMenu(HMENU m, UINT position, UINT flags) { return remove_item(m, position, flags, false); }

// Takes positions only, and returns null for an item that is not a pop-up as well as for one out
// of range.
HMENU GetSubMenu(HMENU m, int position) {
  Menu* menu = menu_of(m);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size()) return nullptr;
  const MenuItem& it = menu->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? it.submenu : nullptr;
}

int GetMenuItemCount(HMENU m) {
  Menu* menu = menu_of(m);
  if (!menu) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return -1;
  }
  return static_cast<int>(menu->items.size());
}

// A pop-up has no command id, so it gives -1, the same as a bad position or menu.
UINT GetMenuItemID(HMENU m, int position) {
  Menu* menu = menu_of(m);
  if (!menu || position < 0 || static_cast<size_t>(position) >= menu->items.size())
    return static_cast<UINT>(-1);
  const MenuItem& it = menu->items[static_cast<size_t>(position)];
  return (it.flags & MF_POPUP) ? static_cast<UINT>(-1) : it.id;
}

int GetMenuStringW(HMENU m, UINT item, LPWSTR out, int max_count, UINT flags) {
  Menu* owner;
  size_t index;
  if (!find_item(m, item, flags, &owner, &index)) return 0;
  const std::u16string& t = owner->items[index].text;
  // Without a usable buffer the full length is returned, so a caller can ask for the size first
  // and must add one for the terminator.
  if (!out || max_count <= 0) return static_cast<int>(t.size());
  // One place is kept for the terminator. "Open" with max_count 3 is stored as "Op" and returns 2.
  int n = std::min<int>(static_cast<int>(t.size()), max_count - 1);
  std::copy_n(t.data(), n, out);
  out[n] = 0;
  return n;
}

// The check argument carries both the way to find the item (MF_BYPOSITION) and its new state. The
// result is the earlier state, MF_CHECKED or 0, and -1 if there is no such item.
DWORD CheckMenuItem(HMENU m, UINT item, UINT check) {
  Menu* owner;
  size_t index;
  if (!find_item(m, item, check, &owner, &index)) return static_cast<DWORD>(-1);
  UINT& f = owner->items[index].flags;
  DWORD old = f & MF_CHECKED;
  f = (f & ~MF_CHECKED) | (check & MF_CHECKED);
  refresh_bars_with(m);
  return old;
}

BOOL EnableMenuItem(HMENU m, UINT item, UINT enable) {
  Menu* owner;
  size_t index;
  if (!find_item(m, item, enable, &owner, &index)) return -1;
  UINT& f = owner->items[index].flags;
  BOOL old = static_cast<BOOL>(f & (MF_GRAYED | MF_DISABLED));
  // MF_ENABLED is zero, so enabling an item just clears both bits.
  f = (f & ~(MF_GRAYED | MF_DISABLED)) | (enable & (MF_GRAYED | MF_DISABLED));
  refresh_bars_with(m);
  return old;
}

UINT GetMenuState(HMENU m, UINT item, UINT flags) {
  Menu* owner;
  size_t index;
  if (!find_item(m, item, flags, &owner, &index)) return static_cast<UINT>(-1);
  const MenuItem& it = owner->items[index];
  // The low byte holds most state flags; those with higher values are added on the next line.
  UINT state = it.flags & 0xFF & ~MF_POPUP;
  state |= it.flags & (MF_SEPARATOR | MF_DEFAULT | MF_MENUBARBREAK | MF_MENUBREAK);
  if (it.flags & MF_POPUP) {
    Menu* sub = menu_of(it.submenu);
    // For a pop-up the second byte holds its item count: 3 items and no other flags give 0x310.
    state |= MF_POPUP | (static_cast<UINT>(sub ? sub->items.size() : 0) << 8);
  }
  return state;
}

// A null m removes the bar. The earlier menu is not destroyed, so it remains the caller's to reuse
// or free.
BOOL SetMenu(HWND h, HMENU m) {
  Window* w = get(h);
  if (!w || (w->style & WS_CHILD)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return FALSE;
  }
  if (m && !menu_of(m)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  w->menu = m;
  update_menu_bar(h);
  // The bar takes its height from the client area.
  set_window_pos(h, nullptr, 0, 0, w->rect.right - w->rect.left, w->rect.bottom - w->rect.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
  return TRUE;
}

HMENU GetMenu(HWND h) {
  Window* w = get(h);
  return w ? w->menu : nullptr;
}

HMENU GetSystemMenu(HWND, BOOL) { return nullptr; }

BOOL DrawMenuBar(HWND h) {
  if (!get_or_fail(h)) return FALSE;
  update_menu_bar(h);
  return TRUE;
}

BOOL TrackPopupMenu(HMENU m, UINT flags, int x, int y, int, HWND owner, const RECT*) {
  if (!menu_of(m)) {
    SetLastError(ERROR_INVALID_MENU_HANDLE);
    return FALSE;
  }
  if (!get_or_fail(owner)) return FALSE;
  if (!(flags & TPM_NONOTIFY)) {
    // Gives the owner a chance to check, gray or add items before the menu is described for
    // display.
    SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m), 0);
    // That handler can destroy the menu or the owner, so both are looked up again.
    if (!menu_of(m) || !get(owner)) return FALSE;
  }
  // Pending drawing is put on screen first, before the backend takes over to track the menu.
  present_dirty();
  UINT id = platform::backend().track_popup_menu(owner, describe_menu(m), {x, y}, flags);
  // With TPM_RETURNCMD the id itself is the result and no WM_COMMAND is posted; 0 then means that
  // nothing was chosen or that the call failed.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(id);
  if (id) PostMessageW(owner, WM_COMMAND, MAKEWPARAM(id, 0), 0);
  return TRUE;
}

// Only numbered resources can be found; a name that resource_number can't turn into an id fails
// like a missing one. Each call builds a new menu, which the caller must attach or destroy.
HMENU LoadMenuW(HINSTANCE, LPCWSTR name) {
  UINT id;
  const platform::MenuResource* r =
      platform::resource_number(name, &id) ? platform::find_menu_resource(id) : nullptr;
  if (!r) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return build(r->items, false);
}
