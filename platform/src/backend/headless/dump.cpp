/*
 * Builds one text snapshot: the layer's windows and menus first, then, if the headless backend is
 * in use, a line for each recorded message box, event and tray icon, and a closing line for the
 * cursor.
 */
#include "backend/headless/dump.h"

#include <cstdio>

#include "backend/headless/headless_backend.h"
#include "user/describe.h"

namespace platform {

std::string dump_text() {
  using user::hex;
  using user::quoted;
  std::string out = user::describe_windows() + user::describe_menus();
  if (HeadlessBackend* b = headless_backend()) {
    for (auto& box : b->message_boxes()) {
      // "0x", eight digits of a 32-bit style and the terminator need 11 bytes.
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

}  // namespace platform
