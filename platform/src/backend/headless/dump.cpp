#include "backend/headless/dump.h"

#include <cairo.h>

#include <cstdio>

#include <platform/utf.h>

#include "backend/headless/headless_backend.h"
#include "user/user_state.h"

namespace platform {

namespace {

std::vector<DumpHook>& hooks() {
  static std::vector<DumpHook> h;
  return h;
}

constexpr UINT kBmGetCheck = 0x00F0;
constexpr UINT kLbGetCount = 0x018B;
constexpr UINT kLbGetText = 0x0189;
constexpr UINT kLbGetTextLen = 0x018A;

std::string hex(uintptr_t v) {
  char b[32];
  std::snprintf(b, sizeof b, "0x%llx", static_cast<unsigned long long>(v));
  return b;
}

std::string quoted(const std::u16string& s) {
  std::string out = "\"";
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

std::string rect_text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// What the common controls answer by themselves, before the hooks.
void standard_extra(HWND h, const user::Window& w, DumpExtra& e) {
  if (user::same_name(w.cls->name, u"Button")) {
    DWORD kind = w.style & 0x0F;
    bool checkable = kind == 2 || kind == 3 || kind == 4 || kind == 5 || kind == 6 || kind == 9;
    if (checkable) e.checked = static_cast<int>(SendMessageW(h, kBmGetCheck, 0, 0));
  } else if (user::same_name(w.cls->name, u"ListBox")) {
    LRESULT n = SendMessageW(h, kLbGetCount, 0, 0);
    for (LRESULT i = 0; i < n && i < 100000; ++i) {
      LRESULT len = SendMessageW(h, kLbGetTextLen, static_cast<WPARAM>(i), 0);
      if (len < 0) break;
      std::u16string t(static_cast<size_t>(len) + 1, u'\0');
      SendMessageW(h, kLbGetText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(t.data()));
      t.resize(wcslen16(t.c_str()));
      e.rows.push_back(t);
    }
  }
}

void dump_window(HWND h, int depth, std::string& out) {
  user::Window* w = user::get(h);
  if (!w) return;
  std::string pad(static_cast<size_t>(depth) * 2, ' ');
  DumpExtra extra;
  standard_extra(h, *w, extra);
  for (auto& hook : hooks()) hook(h, extra);
  w = user::get(h);
  if (!w) return;
  SIZE cs = user::client_size(*w);
  out += pad + "window " + hex(reinterpret_cast<uintptr_t>(h)) + " class=" + quoted(w->cls->name) +
         " id=" + std::to_string(w->id) + " text=" + quoted(w->text) +
         " rect=" + rect_text(user::window_rect_screen(*w)) + " client=" + std::to_string(cs.cx) +
         "x" + std::to_string(cs.cy) + " visible=" + (IsWindowVisible(h) ? "1" : "0") +
         " enabled=" + ((w->style & WS_DISABLED) ? "0" : "1");
  if (w->style & WS_MINIMIZE) out += " minimized=1";
  if (GetActiveWindow() == h) out += " active=1";
  if (GetFocus() == h) out += " focus=1";
  if (extra.checked >= 0) out += " checked=" + std::to_string(extra.checked);
  out += "\n";
  for (size_t i = 0; i < extra.rows.size(); ++i)
    out += pad + "  row " + std::to_string(i) + ": " + to_utf8(extra.rows[i]) + "\n";
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) dump_window(c, depth + 1, out);
}

void dump_menu(HMENU m, int depth, std::string& out) {
  MenuInfo info = user::describe_menu(m);
  std::function<void(const std::vector<MenuItemInfo>&, int)> items =
      [&](const std::vector<MenuItemInfo>& list, int d) {
        std::string pad(static_cast<size_t>(d) * 2, ' ');
        for (auto& i : list) {
          if (i.separator) {
            out += pad + "separator\n";
            continue;
          }
          out += pad + (i.popup ? std::string("popup") : "item " + std::to_string(i.id)) + " " +
                 quoted(i.text) + " checked=" + (i.checked ? "1" : "0") +
                 " grayed=" + (i.grayed ? "1" : "0") + "\n";
          if (i.popup) items(i.items, d + 1);
        }
      };
  items(info.items, depth);
}

}  // namespace

void add_dump_hook(DumpHook hook) { hooks().push_back(std::move(hook)); }

std::string dump_text() {
  std::string out;
  std::vector<HWND> tops = user::state().top_levels;
  for (HWND t : tops) dump_window(t, 0, out);
  for (HWND t : tops) {
    user::Window* w = user::get(t);
    if (!w || !w->menu) continue;
    out += "menu of " + hex(reinterpret_cast<uintptr_t>(t)) + "\n";
    dump_menu(w->menu, 1, out);
  }
  if (HeadlessBackend* b = headless_backend()) {
    for (auto& box : b->message_boxes()) {
      char style[16];
      std::snprintf(style, sizeof style, "0x%X", box.style);
      out += "messagebox caption=" + quoted(box.caption) + " text=" + quoted(box.text) +
             " style=" + style + " answer=" + std::to_string(box.answer) + "\n";
    }
    for (auto& e : b->events()) out += "event " + e + "\n";
    for (auto& [key, icon] : b->tray_icons())
      out += "tray " + hex(reinterpret_cast<uintptr_t>(icon.hwnd)) + " id=" +
             std::to_string(icon.id) + " tip=" + quoted(icon.tip) + "\n";
    out += std::string("cursor visible=") + (b->cursor_visible() ? "1" : "0") + "\n";
  }
  return out;
}

bool write_screenshot(HWND window, const std::string& path) {
  if (!user::get(window)) return false;
  cairo_surface_t* img = user::compose(window);
  bool ok = cairo_surface_write_to_png(img, path.c_str()) == CAIRO_STATUS_SUCCESS;
  cairo_surface_destroy(img);
  return ok;
}

}  // namespace platform
