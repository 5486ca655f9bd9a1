// The window manager's own state: classes, the window tree, the queue, timers,
// focus and input state. One thread, one instance.
#pragma once

#include <cairo.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <platform/user.h>

#include "backend/backend.h"
#include "core/handles.h"

namespace platform::user {

struct WindowClass {
  WNDCLASSEXW wc{};
  std::u16string name;
  std::u16string menu_name;  // when the menu is named by a string
  ATOM atom = 0;
  std::vector<BYTE> extra;   // class extra bytes
};

struct Window {
  Window() = default;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;
  // A window the program never destroyed still gives its pixels back when
  // the process ends.
  ~Window() {
    if (store) cairo_surface_destroy(store);
  }

  HWND handle = nullptr;
  std::shared_ptr<WindowClass> cls;
  HWND parent = nullptr;  // null for top-level windows
  HWND owner = nullptr;
  std::vector<HWND> children;  // z-order, topmost first
  DWORD style = 0;
  DWORD ex_style = 0;
  std::u16string text;
  WNDPROC proc = nullptr;
  HINSTANCE instance = nullptr;
  LONG_PTR user_data = 0;
  UINT_PTR id = 0;      // control id of a child window
  HMENU menu = nullptr; // menu bar of a top-level window
  std::vector<BYTE> extra;
  HICON icon_big = nullptr, icon_small = nullptr;

  RECT rect{};    // outer rectangle: parent's client coordinates, screen for top-levels
  RECT client{};  // client rectangle in the window's own outer coordinates

  cairo_surface_t* store = nullptr;  // backing store, the client size
  bool has_update = false;
  RECT update{};                     // client coordinates
  bool erase_pending = false;
  bool painting = false;             // between BeginPaint and EndPaint

  bool created = false;     // WM_NCCREATE accepted
  bool destroying = false;  // DestroyWindow in progress
  bool has_surface = false; // the backend shows it
  bool size_sent = false;
};

struct Timer {
  HWND hwnd;
  UINT_PTR id;
  UINT interval;
  TIMERPROC proc;
  uint64_t due;
};

struct State {
  HandleTable<Window> windows{0x10000};
  std::vector<std::shared_ptr<WindowClass>> classes;
  ATOM next_atom = 0xC000;
  std::vector<HWND> top_levels;  // in creation order
  std::deque<MSG> posted;
  bool quit_posted = false;
  int quit_code = 0;
  std::vector<Timer> timers;
  UINT_PTR next_thread_timer = 1;
  HWND active = nullptr;
  HWND focus = nullptr;
  HWND capture = nullptr;
  POINT cursor{0, 0};
  int cursor_count = 0;
  BYTE async_keys[256] = {};  // bit 0x80 down
  BYTE keys[256] = {};        // as of the messages read so far; 0x01 toggled
  DWORD message_time = 0;
  std::vector<HWND> dirty_tops;  // top-levels to present
  HWND main_window = nullptr;    // the first top-level window that was shown
};

State& state();
Window* get(HWND h);  // null for unknown or destroyed windows
// The same, with the last error ERROR_INVALID_WINDOW_HANDLE when it is null.
Window* get_or_fail(HWND h);
// Whether `h` names a window of another program that the backend can show a
// child in (never one of ours).
bool is_foreign_window(HWND h);

// Class lookup by name or atom; preferring one of `instance`.
std::shared_ptr<WindowClass> find_class(LPCWSTR name, HINSTANCE instance);
bool same_name(const std::u16string& a, LPCWSTR b);  // case-insensitive

// Geometry.
RECT window_rect_screen(const Window& w);
POINT client_origin_screen(const Window& w);
SIZE client_size(const Window& w);
RECT nonclient_frame(DWORD style, DWORD ex_style, bool menu, bool child);  // widths per side
void recompute_client(Window& w);
MINMAXINFO default_min_max(const Window& w);
// Moves and sizes like SetWindowPos; `from_backend` when the user did it on a
// real display (the backend is not told again).
BOOL set_window_pos(HWND h, HWND after, int x, int y, int cx, int cy, UINT flags,
                    bool from_backend = false);
bool is_dialog_window(HWND h);
// The deepest visible child of `h` at a client point, or `h`; `local` gets
// the point in that window's client coordinates.
HWND child_at(HWND h, POINT client, POINT* local);
HWND top_level_of(HWND h);
bool is_visible_chain(const Window& w);

// Painting (paint.cpp).
void ensure_store(Window& w);
void release_store(Window& w);
void invalidate(HWND h, const RECT* rect, bool erase, bool children);
void validate(HWND h, const RECT* rect);
HWND next_paint_window(HWND filter);
void paint_now(HWND h, bool children);
void mark_dirty(HWND h);
void present_dirty();
// The client area of `h` with its visible children composed in (RGB24);
// the caller destroys it.
cairo_surface_t* compose(HWND h);
void erase_background(HWND h, HDC dc);

// Queue (queue.cpp).
void post(HWND h, UINT msg, WPARAM wp, LPARAM lp);
void drop_messages_of(HWND h);
void kill_timers_of(HWND h);
// True (once per copy) when a system command came as a copy of a broadcast
// the system already acted on.
bool take_system_broadcast();
uint64_t now();

// Focus and activation (focus.cpp).
void activate(HWND h);
void on_destroyed(HWND h);

// Menus (menus.cpp).
bool menu_exists(HMENU m);
platform::MenuInfo describe_menu(HMENU m);
void update_menu_bar(HWND h);

// Key state (input.cpp): the flags of a mouse message's wParam.
WPARAM mouse_key_flags();
void note_key_message(const MSG& m);

}  // namespace platform::user
