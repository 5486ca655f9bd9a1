// The window tree: creation, destruction, relations, window longs and text.
#include <algorithm>
#include <cstring>

#include <platform/utf.h>

#include "user/user_state.h"

namespace platform::user {

// Keeps the process's window tree and answers the window calls from it. A single State, built on
// first use, holds the handle table and the list of top-level windows; windows refer to each other
// by handle, so each step along the tree goes through get(). CreateWindowExW adds a window to its
// parent's children or to the top-level list and then sends the creation messages, and
// DestroyWindow tears down owned windows, then the window and its subtree. Any message handler may
// destroy the window it runs for, so code that goes on after SendMessageW looks the handle up
// again before using the object.
State& state() {
  static State s;
  return s;
}

Window* get(HWND h) {
  if (!h) return nullptr;
  return state().windows.get(h);
}

Window* get_or_fail(HWND h) {
  Window* w = get(h);
  if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return w;
}

// Own windows are ruled out first, so the backend is asked only about handles this process's table
// does not hold.
bool is_foreign_window(HWND h) {
  return h && h != HWND_MESSAGE && !get(h) && backend().foreign_window(reinterpret_cast<uintptr_t>(h), nullptr);
}

// Climbs parent links and never owner links: for a button in an owned dialog it returns the
// dialog, not the dialog's owner. An unknown handle, or a parent that no longer resolves, gives
// null.
HWND top_level_of(HWND h) {
  Window* w = get(h);
  while (w && w->parent) {
    h = w->parent;
    w = get(h);
  }
  return w ? h : nullptr;
}

// One hidden ancestor is enough to make the result false, even when the window's own WS_VISIBLE
// bit is set. The owner plays no part.
bool is_visible_chain(const Window& w) {
  const Window* p = &w;
  while (p) {
    if (!(p->style & WS_VISIBLE)) return false;
    p = get(p->parent);
  }
  return true;
}

namespace {

constexpr DWORD kErrorTlwWithChild = 1406;  // ERROR_TLW_WITH_WSCHILD

bool is_dialog_class(const Window& w) { return w.cls && w.cls->name == u"#32770"; }

// Picks the list to edit from w.parent, so call it before changing that field. It leaves the field
// and the handle table as they were.
void unlink(Window& w) {
  auto& st = state();
  if (Window* p = get(w.parent)) {
    auto& c = p->children;
    c.erase(std::remove(c.begin(), c.end(), w.handle), c.end());
  } else {
    auto& t = st.top_levels;
    t.erase(std::remove(t.begin(), t.end(), w.handle), t.end());
  }
}

// WM_DESTROY to the window, then to its children (the parent first).
void send_destroy(HWND h) {
  SendMessageW(h, WM_DESTROY, 0, 0);
  Window* w = get(h);
  if (!w) return;
  // A copy, because a WM_DESTROY handler may destroy siblings and so change the children list
  // during the loop.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) {
    if (Window* cw = get(c)) {
      // Set before the message goes out, so that a handler calling DestroyWindow on this child
      // gets TRUE at once and the child does not hear WM_DESTROY twice.
      cw->destroying = true;
      send_destroy(c);
    }
  }
}

// WM_NCDESTROY to the children first, then the window; then it is gone.
void free_window(HWND h) {
  Window* w = get(h);
  if (!w) return;
  // A copy again: each recursive call ends in unlink(), which erases the child from w->children.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) free_window(c);
  SendMessageW(h, WM_NCDESTROY, 0, 0);
  w = get(h);
  if (!w) return;
  kill_timers_of(h);
  drop_messages_of(h);
  if (w->has_surface) backend().surface_destroy(h);
  // Only a window without a parent takes its menu along. The menu_exists test covers a program
  // that has already destroyed the menu itself.
  if (w->parent == nullptr && w->menu && menu_exists(w->menu)) DestroyMenu(w->menu);
  release_store(*w);
  // The parent shows without it from now on.
  if (w->parent) mark_dirty(top_level_of(w->parent));
  // The steps up to here still read the object and its parent link. The table entry goes last,
  // since removing it ends the use of w.
  unlink(*w);
  on_destroyed(h);
  state().windows.remove(h);
}

}  // namespace

bool is_dialog_window(HWND h) {
  Window* w = get(h);
  return w && is_dialog_class(*w);
}

}  // namespace platform::user

using namespace platform::user;
using platform::backend;

// Messages go out in a fixed order: WM_GETMINMAXINFO where the style allows sizing, WM_NCCREATE,
// WM_CREATE, WM_SIZE, WM_MOVE, then WM_PARENTNOTIFY to the parent. The result is null if a handler
// refuses the window or destroys it on the way, even at the final ShowWindow.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param) {
  auto& st = state();
  auto cls = find_class(class_name, instance);
  if (!cls) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  // A message-only window is handled as one without a parent. It still joins the top-level list,
  // but the flag keeps it from getting a surface.
  bool message_only = parent == HWND_MESSAGE;
  if (message_only) parent = nullptr;
  // A child of another program's window (a screen saver's preview) is a
  // top-level of ours whose surface the backend shows inside that window.
  uintptr_t foreign = 0;
  if (parent && !get(parent) && (style & WS_CHILD) && is_foreign_window(parent)) {
    // A nonzero value lets the window pass the WS_CHILD check below although its parent is now
    // null, and tells the backend where to show the surface.
    foreign = reinterpret_cast<uintptr_t>(parent);
    parent = nullptr;
  }
  if (parent && !get(parent)) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  if ((style & WS_CHILD) && !parent && !foreign) {
    SetLastError(kErrorTlwWithChild);
    return nullptr;
  }
  HWND owner = nullptr;
  // For a window that is not a child, the parent argument means the owner, raised to its top-level
  // window: passing a button inside a dialog makes the dialog the owner.
  if (parent && !(style & WS_CHILD)) {
    owner = top_level_of(parent);
    parent = nullptr;
  }
  // Overlapped windows always have a caption.
  if (!(style & (WS_POPUP | WS_CHILD))) style |= WS_CAPTION | WS_CLIPSIBLINGS;

  // The default in x replaces y too, whatever the caller passed there, and the default in width
  // likewise replaces height. With a work area of 1920 x 1040 a top-level window becomes 1440 x
  // 780.
  if (x == CW_USEDEFAULT) {
    x = (style & WS_CHILD) ? 0 : 26;
    y = (style & WS_CHILD) ? 0 : 26;
  }
  if (width == CW_USEDEFAULT) {
    RECT wa = backend().work_area();
    width = (style & WS_CHILD) ? 0 : (wa.right - wa.left) * 3 / 4;
    height = (style & WS_CHILD) ? 0 : (wa.bottom - wa.top) * 3 / 4;
  }

  auto obj = std::make_unique<Window>();
  obj->cls = cls;
  obj->parent = parent;
  obj->owner = owner;
  // The visible bit is held back so that the creation messages reach a hidden window; the local
  // style keeps it for the ShowWindow decision at the end.
  obj->style = style & ~WS_VISIBLE;
  obj->ex_style = ex_style;
  obj->proc = cls->wc.lpfnWndProc;
  obj->instance = instance;
  obj->extra.assign(static_cast<size_t>(cls->wc.cbWndExtra), 0);
  // The menu argument has two meanings: a child's numeric id, or a menu handle for other windows.
  // The class menu is loaded only when no handle was passed.
  if (style & WS_CHILD) {
    obj->id = reinterpret_cast<UINT_PTR>(menu);
  } else if (menu) {
    obj->menu = menu;
  } else if (cls->wc.lpszMenuName) {
    obj->menu = LoadMenuW(cls->wc.hInstance ? cls->wc.hInstance : instance, cls->wc.lpszMenuName);
  }
  HWND h = st.windows.add<HWND>(std::move(obj));
  Window* w = get(h);
  w->handle = h;
  if (parent)
    get(parent)->children.push_back(h);  // new children go to the bottom
  else
    st.top_levels.push_back(h);

  // The structure stores height before width and y before x. Its parent field carries the owner
  // when there is no parent, and its style still includes WS_VISIBLE.
  CREATESTRUCTW cs{param, instance, menu, parent ? parent : owner, height, width, y, x,
                   static_cast<LONG>(style), window_name, class_name, ex_style};

  // Resizable and overlapped windows may limit their size.
  if ((style & WS_THICKFRAME) || !(style & (WS_POPUP | WS_CHILD))) {
    MINMAXINFO mmi = default_min_max(*w);
    SendMessageW(h, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    if (!(w = get(h))) return nullptr;
    // std::clamp needs a lower bound no greater than the upper, hence the inner std::min. If a
    // handler answers with minimum 200 and maximum 150, the bounds become 150 and 150 and the
    // maximum wins.
    width = std::clamp<int>(width, std::min(mmi.ptMinTrackSize.x, mmi.ptMaxTrackSize.x),
                            mmi.ptMaxTrackSize.x);
    height = std::clamp<int>(height, std::min(mmi.ptMinTrackSize.y, mmi.ptMaxTrackSize.y),
                             mmi.ptMaxTrackSize.y);
    cs.cx = width;
    cs.cy = height;
  }
  // Negative sizes count as zero, so right and bottom never lie before left and top.
  w->rect = {x, y, x + std::max(width, 0), y + std::max(height, 0)};
  recompute_client(*w);

  if (!parent && !message_only) {
    platform::SurfaceInfo info;
    info.outer = w->rect;
    // w->client is relative to the window's corner, while the surface wants both rectangles in the
    // same coordinates: a window at 100 whose client area starts at 4 gives 104.
    info.client = {w->rect.left + w->client.left, w->rect.top + w->client.top,
                   w->rect.left + w->client.right, w->rect.top + w->client.bottom};
    info.style = style;
    info.ex_style = ex_style;
    info.owner = owner;
    info.foreign_parent = foreign;
    info.class_name = cls->name;
    if (window_name && !IS_INTRESOURCE(window_name)) info.title = window_name;
    // WM_NCCREATE has not been sent yet, so the window is taken out directly and hears neither
    // WM_DESTROY nor WM_NCDESTROY.
    if (!backend().surface_create(h, info)) {
      unlink(*w);
      st.windows.remove(h);
      SetLastError(ERROR_GEN_FAILURE);
      return nullptr;
    }
    w->has_surface = true;
    if (w->menu) update_menu_bar(h);
  }

  // A zero answer frees the window with WM_NCDESTROY but without WM_DESTROY. A -1 from WM_CREATE
  // below goes through DestroyWindow and sends both.
  if (!SendMessageW(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs))) {
    if (get(h)) free_window(h);
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  if (!(w = get(h))) return nullptr;
  w->created = true;
  if (SendMessageW(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    DestroyWindow(h);
    SetLastError(ERROR_GEN_FAILURE);
    return nullptr;
  }
  if (!(w = get(h))) return nullptr;
  SIZE cs_size = client_size(*w);
  SendMessageW(h, WM_SIZE, SIZE_RESTORED, MAKELPARAM(cs_size.cx, cs_size.cy));
  if (!(w = get(h))) return nullptr;
  // Reports the corner of the client area, not of the outer frame.
  SendMessageW(h, WM_MOVE, 0,
               MAKELPARAM(w->rect.left + w->client.left, w->rect.top + w->client.top));
  if (!(w = get(h))) return nullptr;
  w->size_sent = true;
  if (parent && !(ex_style & WS_EX_NOPARENTNOTIFY))
    SendMessageW(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, w->id), reinterpret_cast<LPARAM>(h));
  if (!get(h)) return nullptr;
  if (style & WS_VISIBLE) {
    // Minimized wins when the style asks for both states.
    int cmd = (style & WS_MINIMIZE) ? SW_SHOWMINIMIZED
              : (style & WS_MAXIMIZE) ? SW_SHOWMAXIMIZED
                                      : SW_SHOW;
    if (get(h)->style & WS_MINIMIZE) get(h)->style &= ~WS_MINIMIZE;
    ShowWindow(h, cmd);
  }
  return get(h) ? h : nullptr;
}

// Two passes take the tree down: send_destroy tells every level from the top while all handles
// still resolve, then free_window removes windows from the bottom up.
BOOL DestroyWindow(HWND h) {
  Window* w = get_or_fail(h);
  if (!w) return FALSE;
  // A handler may call this again for a window already on its way out; that counts as success and
  // does nothing.
  if (w->destroying) return TRUE;
  w->destroying = true;
  if (w->parent && !(w->ex_style & WS_EX_NOPARENTNOTIFY))
    SendMessageW(w->parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_DESTROY, w->id),
                 reinterpret_cast<LPARAM>(h));
  // Owned windows go first.
  std::vector<HWND> owned;
  // Collected before any is destroyed, because each destruction erases an entry from top_levels.
  for (HWND t : state().top_levels)
    if (Window* o = get(t); o && o->owner == h) owned.push_back(t);
  for (HWND o : owned) DestroyWindow(o);
  if (!(w = get(h))) return TRUE;
  if (w->style & WS_VISIBLE) {
    w->style &= ~WS_VISIBLE;
    if (w->has_surface) backend().surface_show(h, platform::ShowState::hidden);
  }
  // Focus and activation leave the window before it hears WM_DESTROY.
  if (state().active == h) on_destroyed(h);
  if (!(w = get(h))) return TRUE;
  HWND f = state().focus;
  // Focus on any descendant counts as well. It moves to the parent, which is null for a top-level
  // window.
  if (f && (f == h || IsChild(h, f))) SetFocus(w->parent);
  send_destroy(h);
  free_window(h);
  return TRUE;
}

BOOL IsWindow(HWND h) { return get(h) != nullptr || is_foreign_window(h); }

BOOL IsWindowVisible(HWND h) {
  Window* w = get(h);
  return w && is_visible_chain(*w);
}

BOOL IsWindowEnabled(HWND h) {
  Window* w = get(h);
  return w && !(w->style & WS_DISABLED);
}

BOOL IsIconic(HWND h) {
  Window* w = get(h);
  return w && (w->style & WS_MINIMIZE);
}

BOOL IsZoomed(HWND h) {
  Window* w = get(h);
  return w && (w->style & WS_MAXIMIZE);
}

// True at any depth, but a window is not its own child, and ownership does not count.
BOOL IsChild(HWND parent, HWND h) {
  Window* w = get(h);
  while (w && w->parent) {
    if (w->parent == parent) return TRUE;
    w = get(w->parent);
  }
  return FALSE;
}

HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name) {
  for (HWND t : state().top_levels) {
    Window* w = get(t);
    if (!w || w->destroying) continue;
    if (class_name) {
      // A class may be given as a name or as an atom in the low word of the pointer, so the macro
      // test must come before the pointer is read as a string.
      bool match = IS_INTRESOURCE(class_name)
                       ? w->cls->atom == LOWORD(reinterpret_cast<ULONG_PTR>(class_name))
                       : same_name(w->cls->name, class_name);
      if (!match) continue;
    }
    // The title must match exactly; a null title accepts any window of the class.
    if (window_name && w->text != std::u16string(window_name)) continue;
    return t;
  }
  // Then those of the suite's other processes; atoms are this process's own.
  if (!class_name || !IS_INTRESOURCE(class_name))
    if (uintptr_t other = backend().find_other_window(class_name, window_name))
      return reinterpret_cast<HWND>(other);
  SetLastError(ERROR_FILE_NOT_FOUND);
  return nullptr;
}

// The style decides which link is returned, with WS_CHILD tested first. An overlapped window gives
// null even when it has an owner.
HWND GetParent(HWND h) {
  Window* w = get_or_fail(h);
  if (!w) return nullptr;
  if (w->style & WS_CHILD) return w->parent;
  if (w->style & WS_POPUP) return w->owner;
  return nullptr;
}

// Returns the previous parent, so null can mean either failure or a window that had none.
HWND SetParent(HWND h, HWND parent) {
  Window* w = get(h);
  // Moving a window under itself or its own descendant would close a loop, and climbs such as
  // top_level_of() would never end.
  if (!w || (parent && !get(parent)) || parent == h || (parent && IsChild(h, parent))) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  HWND old = w->parent;
  if (old == parent) return old;
  // Surfaces are created for windows without a parent, so one that moves under a parent gives its
  // own up.
  if (!old && w->has_surface) {
    backend().surface_destroy(h);
    w->has_surface = false;
  }
  // Must run before w->parent changes, since unlink() finds the old list through it.
  unlink(*w);
  w->parent = parent;
  if (parent)
    get(parent)->children.insert(get(parent)->children.begin(), h);
  else
    state().top_levels.push_back(h);
  return old;
}

HWND GetAncestor(HWND h, UINT flags) {
  Window* w = get(h);
  if (!w) return nullptr;
  switch (flags) {
    case GA_PARENT: return w->parent;
    case GA_ROOT: return top_level_of(h);
    case GA_ROOTOWNER: {
      HWND r = top_level_of(h);
      // Alternates between the two kinds of link: up the parents to a top-level window, across to
      // its owner, and up again until a window has no owner.
      while (Window* rw = get(r)) {
        if (!rw->owner) break;
        r = top_level_of(rw->owner);
      }
      return r;
    }
  }
  return nullptr;
}

HWND GetWindow(HWND h, UINT cmd) {
  // The desktop's children are the top-level windows.
  if (h == GetDesktopWindow() && cmd == GW_CHILD)
    return state().top_levels.empty() ? nullptr : state().top_levels.front();
  Window* w = get_or_fail(h);
  if (!w) return nullptr;
  if (cmd == GW_CHILD) return w->children.empty() ? nullptr : w->children.front();
  if (cmd == GW_OWNER) return w->owner;
  if (cmd == GW_ENABLEDPOPUP) return nullptr;
  // Siblings are the parent's children, or all top-level windows. For a list A, B, C, the next
  // after B is C and the previous is A; both ends give null.
  const std::vector<HWND>& sib = w->parent ? get(w->parent)->children : state().top_levels;
  if (sib.empty()) return nullptr;
  auto it = std::find(sib.begin(), sib.end(), h);
  switch (cmd) {
    case GW_HWNDFIRST: return sib.front();
    case GW_HWNDLAST: return sib.back();
    case GW_HWNDNEXT: return (it == sib.end() || it + 1 == sib.end()) ? nullptr : *(it + 1);
    case GW_HWNDPREV: return (it == sib.end() || it == sib.begin()) ? nullptr : *(it - 1);
  }
  return nullptr;
}

int GetDlgCtrlID(HWND h) {
  Window* w = get_or_fail(h);
  if (!w) return 0;
  return (w->style & WS_CHILD) ? static_cast<int>(w->id) : 0;
}

// Searches direct children only and returns the first match, so of two controls with the same id
// the later one is not found.
HWND GetDlgItem(HWND dialog, int id) {
  Window* w = get_or_fail(dialog);
  if (!w) return nullptr;
  for (HWND c : w->children)
    if (Window* cw = get(c); cw && static_cast<int>(cw->id) == id) return c;
  SetLastError(ERROR_INVALID_PARAMETER);
  return nullptr;
}

BOOL SetWindowTextW(HWND h, LPCWSTR text) {
  if (!get_or_fail(h)) return FALSE;
  return SendMessageW(h, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) != 0;
}

int GetWindowTextW(HWND h, LPWSTR out, int max_count) {
  if (!out || max_count <= 0) return 0;
  // Written before the handle check, so a bad handle leaves an empty string rather than old
  // contents.
  out[0] = 0;
  if (!get_or_fail(h)) return 0;
  return static_cast<int>(
      SendMessageW(h, WM_GETTEXT, static_cast<WPARAM>(max_count), reinterpret_cast<LPARAM>(out)));
}

int GetWindowTextLengthW(HWND h) {
  if (!get_or_fail(h)) return 0;
  return static_cast<int>(SendMessageW(h, WM_GETTEXTLENGTH, 0, 0));
}

LONG_PTR SetWindowLongPtrW(HWND h, int index, LONG_PTR value) {
  Window* w = get_or_fail(h);
  if (!w) return 0;
  LONG_PTR old = 0;
  switch (index) {
    case GWLP_WNDPROC:
      old = reinterpret_cast<LONG_PTR>(w->proc);
      w->proc = reinterpret_cast<WNDPROC>(value);
      return old;
    case GWLP_USERDATA: old = w->user_data; w->user_data = value; return old;
    case GWLP_ID: old = static_cast<LONG_PTR>(w->id); w->id = static_cast<UINT_PTR>(value); return old;
    case GWLP_HINSTANCE:
      old = reinterpret_cast<LONG_PTR>(w->instance);
      w->instance = reinterpret_cast<HINSTANCE>(value);
      return old;
    case GWLP_HWNDPARENT:
      old = reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
      // A window with a parent is moved in the tree by SetParent; one without only has its owner
      // field replaced.
      if (w->parent)
        SetParent(h, reinterpret_cast<HWND>(value));
      else
        w->owner = reinterpret_cast<HWND>(value);
      return old;
    case GWL_STYLE:
    case GWL_EXSTYLE: {
      DWORD& field = index == GWL_STYLE ? w->style : w->ex_style;
      // The cast through LONG extends the sign: a style of 0x80000000 comes back as a negative
      // 64-bit value, the same as GetWindowLongPtrW gives.
      old = static_cast<LONG_PTR>(static_cast<LONG>(field));
      field = static_cast<DWORD>(value);
      // The visible bit keeps its old value whatever the caller passes, so writing a style neither
      // shows nor hides the window.
      if (index == GWL_STYLE) field = (field & ~WS_VISIBLE) | (static_cast<DWORD>(old) & WS_VISIBLE);
      return old;
    }
    default:
      // The whole value must fit: with 12 extra bytes and an 8-byte LONG_PTR, index 4 is accepted
      // and 5 is not. memcpy is used because the offset need not be aligned.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        std::memcpy(&old, &w->extra[index], sizeof old);
        std::memcpy(&w->extra[index], &value, sizeof value);
        return old;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG_PTR GetWindowLongPtrW(HWND h, int index) {
  Window* w = get_or_fail(h);
  if (!w) return 0;
  switch (index) {
    case GWLP_WNDPROC: return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_USERDATA: return w->user_data;
    case GWLP_ID: return static_cast<LONG_PTR>(w->id);
    case GWLP_HINSTANCE: return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT: return reinterpret_cast<LONG_PTR>(w->parent ? w->parent : w->owner);
    case GWL_STYLE: return static_cast<LONG>(w->style);
    case GWL_EXSTYLE: return static_cast<LONG>(w->ex_style);
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= w->extra.size()) {
        LONG_PTR v;
        std::memcpy(&v, &w->extra[index], sizeof v);
        return v;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

LONG SetWindowLongW(HWND h, int index, LONG value) {
  Window* w = get(h);
  // Extra bytes are handled here at LONG width. The pointer-sized call would overwrite the four
  // bytes that follow, and with 12 extra bytes it would refuse index 8, which is valid here. Other
  // indexes and errors go on to that call.
  if (w && index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG old;
    std::memcpy(&old, &w->extra[index], sizeof old);
    std::memcpy(&w->extra[index], &value, sizeof value);
    return old;
  }
  return static_cast<LONG>(SetWindowLongPtrW(h, index, value));
}

LONG GetWindowLongW(HWND h, int index) {
  Window* w = get(h);
  if (w && index >= 0 && static_cast<size_t>(index) + sizeof(LONG) <= w->extra.size()) {
    LONG v;
    std::memcpy(&v, &w->extra[index], sizeof v);
    return v;
  }
  return static_cast<LONG>(GetWindowLongPtrW(h, index));
}

LRESULT CallWindowProcW(WNDPROC proc, HWND h, UINT msg, WPARAM wp, LPARAM lp) {
  return proc ? proc(h, msg, wp, lp) : 0;
}
