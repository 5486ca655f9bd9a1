// Choosing the backend of the process, and the defaults of the slots that
// need code.
#include <errno.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include <platform/user.h>

#include "backend/backend.h"
#include "core/modules.h"
#include "gdiplus/font_config.h"
#include "user/message_box_buttons.h"

#ifdef PLATFORM_GTK_MODULE
#include "backend/gtk/gtk_backend.h"
#endif

namespace platform {
namespace {

std::unique_ptr<Backend>& current() {
  static std::unique_ptr<Backend> b;
  return b;
}

bool& exit_without_display() {
  static bool exit = false;
  return exit;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// The display the environment names, as GTK would pick it.
std::string display_name() {
  if (env_set("DISPLAY")) return std::getenv("DISPLAY");
  if (env_set("WAYLAND_DISPLAY")) return std::getenv("WAYLAND_DISPLAY");
  return "";
}

#ifdef PLATFORM_GTK_MODULE
// The GTK backend on the default display; null, with the module's trouble in
// `why` (empty when it is only that no display opens).
std::unique_ptr<Backend> create_gtk_backend(std::string* why) {
  std::string error;
  auto create = reinterpret_cast<Backend* (*)()>(module_symbol(PLATFORM_GTK_MODULE, PLATFORM_GTK_ENTRY, &error));
  why->clear();
  if (!create) {
    *why = "cannot load the GTK backend: " + error;
    return nullptr;
  }
  // GTK's widgets draw their text with the layer's fonts, so that fontconfig
  // is set up once.
  use_layer_font_config();
  return std::unique_ptr<Backend>(create());
}
#endif

// The backend the environment asks for: headless only when PLATFORM_BACKEND
// says so, a display otherwise. Null, with the reason, when that display
// cannot be opened.
std::unique_ptr<Backend> select(std::string* why) {
  const char* asked = std::getenv("PLATFORM_BACKEND");
  if (asked && std::strcmp(asked, "headless") == 0) return create_headless_backend();
  if (asked && *asked && std::strcmp(asked, "gtk") != 0)
    std::fprintf(stderr, "platform: unknown PLATFORM_BACKEND '%s', using the default\n", asked);
  const std::string name = display_name();
  if (name.empty()) {
    *why = "cannot open display: neither DISPLAY nor WAYLAND_DISPLAY is set"
           " (PLATFORM_BACKEND=headless runs without one)";
    return nullptr;
  }
#ifdef PLATFORM_GTK_MODULE
  std::string module_why;
  if (auto b = create_gtk_backend(&module_why)) return b;
  *why = "cannot open display \"" + name + "\"" + (module_why.empty() ? "" : ": " + module_why);
#else
  *why = "cannot open display \"" + name + "\": this build has no GTK backend";
#endif
  return nullptr;
}

}  // namespace

void set_exit_without_display(bool exit) { exit_without_display() = exit; }

Backend& backend() {
  auto& b = current();
  if (!b) {
    std::string why;
    b = select(&why);
    if (!b) {
      if (exit_without_display()) {
        std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, why.c_str());
        std::fflush(stderr);
        std::exit(1);
      }
      std::fprintf(stderr, "platform: %s; running headless\n", why.c_str());
      b = create_headless_backend();
    }
  }
  return *b;
}

std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> next) {
  auto& b = current();
  std::unique_ptr<Backend> prev = std::move(b);
  b = std::move(next);
  return prev;
}

int Backend::message_box(HWND, const std::u16string&, const std::u16string&, UINT style) {
  return message_box_buttons(style).default_id;
}

uint64_t Backend::now_ms() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Backend::sleep_ms(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
