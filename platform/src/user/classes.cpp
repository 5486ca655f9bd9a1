// Window classes: registration, lookup and the class longs.
#include <algorithm>
#include <cstring>

#include <platform/utf.h>

#include "user/user_state.h"

namespace platform::user {

namespace {

// Folds ASCII letters and nothing else: u'b' (0x62) becomes u'B' (0x42), while an accented letter
// passes unchanged and so still compares by case.
char16_t fold(char16_t c) { return (c >= u'a' && c <= u'z') ? c - 32 : c; }

// Hands out a share of the class, which keeps the record alive while the caller works on it even
// if the window goes. Null when the handle names no window.
std::shared_ptr<WindowClass> class_of(HWND h) {
  Window* w = get(h);
  return w ? w->cls : nullptr;
}

}  // namespace

// The lengths are compared first, so the loop can index both strings up to `n` without running
// past either end.
bool same_name(const std::u16string& a, LPCWSTR b) {
  size_t n = wcslen16(b);
  if (a.size() != n) return false;
  for (size_t i = 0; i < n; ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

// A class of the asking instance wins at once. Failing that, the first match is kept as a fallback
// and replaced by later global ones: with a private class of A and a global one of B, instance C
// gets B's. The fallback may therefore be another instance's private class, so callers that care
// must check the instance, as GetClassInfoExW does.
std::shared_ptr<WindowClass> find_class(LPCWSTR name, HINSTANCE instance) {
  if (!name) return nullptr;
  std::shared_ptr<WindowClass> any;
  for (auto& c : state().classes) {
    // A value below 0x10000 is an atom passed in place of a pointer and must not be read as a
    // string.
    bool match = IS_INTRESOURCE(name) ? c->atom == LOWORD(reinterpret_cast<ULONG_PTR>(name))
                                      : same_name(c->name, name);
    if (!match) continue;
    if (c->wc.hInstance == instance) return c;
    if (!any || (c->wc.style & CS_GLOBALCLASS)) any = c;
  }
  return any;
}

}  // namespace platform::user

using namespace platform::user;

ATOM RegisterClassExW(const WNDCLASSEXW* wc) {
  if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || wc->cbClsExtra < 0 || wc->cbWndExtra < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The atom test must precede the dereference, since an atom in the name field is no readable
  // address. A new class needs a real, non-empty name.
  if (IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Two instances may hold private classes of the same name. A class already registered with
  // CS_GLOBALCLASS blocks its name for the other instances too.
  for (auto& c : state().classes) {
    if (same_name(c->name, wc->lpszClassName) &&
        (c->wc.hInstance == wc->hInstance || (c->wc.style & CS_GLOBALCLASS))) {
      SetLastError(ERROR_CLASS_ALREADY_EXISTS);
      return 0;
    }
  }
  auto c = std::make_shared<WindowClass>();
  // The copy still points at the caller's strings, which may go after the call. The names are
  // therefore copied into the class and the pointers redirected below, once the strings have their
  // final contents.
  c->wc = *wc;
  c->name.assign(wc->lpszClassName, platform::wcslen16(wc->lpszClassName));
  if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName))
    c->menu_name.assign(wc->lpszMenuName, platform::wcslen16(wc->lpszMenuName));
  // The extra bytes start as zero; the class long calls read and write them by byte offset.
  c->extra.assign(static_cast<size_t>(wc->cbClsExtra), 0);
  c->atom = state().next_atom++;
  c->wc.lpszClassName = c->name.c_str();
  if (!c->menu_name.empty()) c->wc.lpszMenuName = c->menu_name.c_str();
  state().classes.push_back(c);
  return c->atom;
}

ATOM RegisterClassW(const WNDCLASSW* wc) {
  if (!wc) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The narrower record has no small icon, so that field is null. The checks on names, procedure
  // and sizes are left to RegisterClassExW.
  WNDCLASSEXW ex{sizeof(WNDCLASSEXW), wc->style, wc->lpfnWndProc, wc->cbClsExtra,
                 wc->cbWndExtra, wc->hInstance, wc->hIcon, wc->hCursor, wc->hbrBackground,
                 wc->lpszMenuName, wc->lpszClassName, nullptr};
  return RegisterClassExW(&ex);
}

// The name pointers in the result lead into the registered class's own strings, so they hold only
// as long as that class exists.
BOOL GetClassInfoExW(HINSTANCE instance, LPCWSTR name, WNDCLASSEXW* out) {
  auto c = find_class(name, instance);
  // Only a class of that instance, or a global one, counts.
  if (!c || !out || (c->wc.hInstance != instance && !(c->wc.style & CS_GLOBALCLASS))) {
    SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
    return FALSE;
  }
  *out = c->wc;
  // Registration stores the caller's size field unchecked, so the true size is written here.
  out->cbSize = sizeof(WNDCLASSEXW);
  // Win32 returns the atom, cast to BOOL.
  return c->atom;
}

// Unlike find_class, this takes no fallback: the class must belong to exactly this instance, even
// when it is global.
BOOL UnregisterClassW(LPCWSTR name, HINSTANCE instance) {
  auto& v = state().classes;
  for (auto it = v.begin(); it != v.end(); ++it) {
    auto& c = *it;
    bool match = IS_INTRESOURCE(name) ? c->atom == LOWORD(reinterpret_cast<ULONG_PTR>(name))
                                      : (name && same_name(c->name, name));
    if (!match || c->wc.hInstance != instance) continue;
    bool in_use = false;
    // Windows share the class record, so comparing the pointers finds its users; a namesake of
    // another instance does not count.
    state().windows.for_each([&](uintptr_t, const Window& w) { in_use |= w.cls == c; });
    if (in_use) {
      SetLastError(ERROR_ACCESS_DENIED);  // class still has windows
      return FALSE;
    }
    // Erasing invalidates both the iterator and the reference `c`, so the loop must end here.
    v.erase(it);
    return TRUE;
  }
  SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
  return FALSE;
}

// Writes to the record shared by the windows of the class, so a change reaches them all. The
// result is the former value, and 0 can be either that or a failure.
ULONG_PTR SetClassLongPtrW(HWND hwnd, int index, LONG_PTR value) {
  auto c = class_of(hwnd);
  if (!c) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto& wc = c->wc;
  ULONG_PTR old = 0;
  // One cast form must serve handles, function pointers and instances alike, hence the C-style
  // casts.
  auto swap = [&](auto& field) {
    old = (ULONG_PTR)field;
    field = (std::remove_reference_t<decltype(field)>)value;
  };
  switch (index) {
    case GCLP_HBRBACKGROUND: swap(wc.hbrBackground); break;
    case GCLP_HICON: swap(wc.hIcon); break;
    case GCLP_HICONSM: swap(wc.hIconSm); break;
    case GCLP_HCURSOR: swap(wc.hCursor); break;
    case GCLP_WNDPROC: swap(wc.lpfnWndProc); break;
    case GCLP_HMODULE: swap(wc.hInstance); break;
    case GCL_STYLE: old = wc.style; wc.style = static_cast<UINT>(value); break;
    default:
      // Offsets count bytes, and the whole value must fit: with 16 extra bytes and an 8-byte
      // LONG_PTR, 8 is accepted and 9 refused. Testing the sign first keeps a negative index from
      // turning into a huge size_t. memcpy is used because the offset need not be aligned.
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->extra.size()) {
        std::memcpy(&old, &c->extra[index], sizeof old);
        std::memcpy(&c->extra[index], &value, sizeof value);
        break;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
  if (index == GCLP_HICON || index == GCLP_HICONSM) {
    // Windows without icons of their own show the class icons.
    state().windows.for_each([&](uintptr_t, Window& w) {
      if (w.cls == c && w.has_surface && !w.icon_big && !w.icon_small)
        platform::backend().surface_set_icon(w.handle, wc.hIcon, wc.hIconSm);
    });
  }
  return old;
}

// The value is sign-extended on the way in, and the former value is cut to its low 32 bits on the
// way out.
DWORD SetClassLongW(HWND hwnd, int index, LONG value) {
  return static_cast<DWORD>(SetClassLongPtrW(hwnd, index, value));
}

// Reads the same fields and extra bytes as the setter, and also the menu name, the two extra sizes
// and the atom.
ULONG_PTR GetClassLongPtrW(HWND hwnd, int index) {
  auto c = class_of(hwnd);
  if (!c) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  auto& wc = c->wc;
  switch (index) {
    case GCLP_HBRBACKGROUND: return (ULONG_PTR)wc.hbrBackground;
    case GCLP_HICON: return (ULONG_PTR)wc.hIcon;
    case GCLP_HICONSM: return (ULONG_PTR)wc.hIconSm;
    case GCLP_HCURSOR: return (ULONG_PTR)wc.hCursor;
    case GCLP_WNDPROC: return (ULONG_PTR)wc.lpfnWndProc;
    case GCLP_HMODULE: return (ULONG_PTR)wc.hInstance;
    case GCLP_MENUNAME: return (ULONG_PTR)wc.lpszMenuName;
    case GCL_STYLE: return wc.style;
    case GCL_CBWNDEXTRA: return static_cast<ULONG_PTR>(wc.cbWndExtra);
    case GCL_CBCLSEXTRA: return static_cast<ULONG_PTR>(wc.cbClsExtra);
    case GCW_ATOM: return c->atom;
    default:
      if (index >= 0 && static_cast<size_t>(index) + sizeof(LONG_PTR) <= c->extra.size()) {
        ULONG_PTR v;
        std::memcpy(&v, &c->extra[index], sizeof v);
        return v;
      }
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
  }
}

DWORD GetClassLongW(HWND hwnd, int index) {
  return static_cast<DWORD>(GetClassLongPtrW(hwnd, index));
}

// `max_count` includes the terminator: "Button" with a count of 4 gives "But" and returns 3.
int GetClassNameW(HWND hwnd, LPWSTR out, int max_count) {
  auto c = class_of(hwnd);
  if (!c || !out || max_count <= 0) {
    SetLastError(c ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
    return 0;
  }
  int n = std::min<int>(static_cast<int>(c->name.size()), max_count - 1);
  std::copy_n(c->name.data(), n, out);
  out[n] = 0;
  return n;
}
