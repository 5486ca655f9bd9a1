/*
 * Walks the window tree and the menus and writes them as indented text, and saves a window's
 * composed picture as a PNG. The text comes from the shared window state, with the check state and
 * rows added by a describer looked up by class name. Describers are registered beforehand and may
 * run any code, so handles are looked up again after a call and lists are copied before they are
 * walked. The quoting and hexadecimal helpers give the records one notation.
 */
#include "user/describe.h"

#include <cairo.h>

#include <cstdio>
#include <utility>

#include <platform/utf.h>

#include "user/user_state.h"

namespace platform::user {

namespace {

// A static inside a function is built on first use, so describers can be registered during static
// initialisation, in whatever order that runs.
std::vector<std::pair<std::u16string, DescribeControl>>& describers() {
  static std::vector<std::pair<std::u16string, DescribeControl>> d;
  return d;
}

// Null when the class has no describer; the window then keeps the default facts, with no check
// state and no rows.
DescribeControl describer_of(const Window& w) {
  for (auto& [name, describe] : describers())
    if (same_name(w.cls->name, name.c_str())) return describe;
  return nullptr;
}

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// Writes the window's line, then its rows, then its children one level deeper. A window that has
// gone, even during its own describer, leaves no line.
void describe_window(HWND h, int depth, std::string& out) {
  Window* w = get(h);
  if (!w) return;
  std::string pad(static_cast<size_t>(depth) * 2, ' ');
  ControlFacts facts;
  if (DescribeControl describe = describer_of(*w)) describe(h, facts);
  // A describer may have sent messages; the window may be gone.
  w = get(h);
  if (!w) return;
  SIZE cs = client_size(*w);
  out += pad + "window " + hex(reinterpret_cast<uintptr_t>(h)) + " class=" + quoted(w->cls->name) +
         " id=" + std::to_string(w->id) + " text=" + quoted(w->text) +
         " rect=" + rect_text(window_rect_screen(*w)) + " client=" + std::to_string(cs.cx) + "x" +
         std::to_string(cs.cy) + " visible=" + (IsWindowVisible(h) ? "1" : "0") +
         " enabled=" + ((w->style & WS_DISABLED) ? "0" : "1");
  if (w->style & WS_MINIMIZE) out += " minimized=1";
  if (GetActiveWindow() == h) out += " active=1";
  if (GetFocus() == h) out += " focus=1";
  if (facts.checked >= 0) out += " checked=" + std::to_string(facts.checked);
  out += "\n";
  for (size_t i = 0; i < facts.rows.size(); ++i)
    out += pad + "  row " + std::to_string(i) + ": " + to_utf8(facts.rows[i]) + "\n";
  // A child's describer may create or destroy windows and so change the list, or free `w` itself.
  // The loop therefore runs over a copy.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) describe_window(c, depth + 1, out);
}

// A pop-up shows no number because it opens a list instead of sending a command; its entries
// follow two spaces further in.
void describe_items(const std::vector<MenuItemInfo>& list, int depth, std::string& out) {
  std::string pad(static_cast<size_t>(depth) * 2, ' ');
  for (const MenuItemInfo& i : list) {
    if (i.separator) {
      out += pad + "separator\n";
      continue;
    }
    out += pad + (i.popup ? std::string("popup") : "item " + std::to_string(i.id)) + " " +
           quoted(i.text) + " checked=" + (i.checked ? "1" : "0") +
           " grayed=" + (i.grayed ? "1" : "0") + "\n";
    if (i.popup) describe_items(i.items, depth + 1, out);
  }
}

}  // namespace

void set_class_describer(const char16_t* class_name, DescribeControl describe) {
  for (auto& [name, d] : describers())
    if (same_name(name, class_name)) {
      d = describe;
      return;
    }
  describers().emplace_back(class_name, describe);
}

std::string describe_windows() {
  std::string out;
  // Copied for the same reason as the children: describers may change the list during the walk.
  std::vector<HWND> tops = state().top_levels;
  for (HWND t : tops) describe_window(t, 0, out);
  return out;
}

std::string describe_menus() {
  std::string out;
  std::vector<HWND> tops = state().top_levels;
  for (HWND t : tops) {
    Window* w = get(t);
    if (!w || !w->menu) continue;
    out += "menu of " + hex(reinterpret_cast<uintptr_t>(t)) + "\n";
    describe_items(describe_menu(w->menu).items, 1, out);
  }
  return out;
}

bool write_client_png(HWND h, const std::string& path) {
  if (!get(h)) return false;
  // The composed surface is owned here and is released whether or not the write succeeds.
  cairo_surface_t* img = compose(h);
  bool ok = cairo_surface_write_to_png(img, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(img);
  return ok;
}

std::string quoted(const std::u16string& s) {
  std::string out = "\"";
  // Working on UTF-8 bytes is sound because the bytes of multi-byte characters are all 0x80 or
  // above and never equal a quote, a backslash or a line feed.
  for (char c : to_utf8(s)) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string hex(uintptr_t v) {
  // A 64-bit value needs 19 bytes: the prefix, 16 digits and the terminator.
  char b[32];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

}  // namespace platform::user
