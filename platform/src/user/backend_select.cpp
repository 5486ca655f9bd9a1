// Choosing the backend of the process, and the defaults of the slots that
// need code.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <thread>

#include <platform/user.h>

#include "backend/backend.h"

#ifdef PLATFORM_WITH_GTK
#include "backend/gtk/gtk_backend.h"
#define PLATFORM_HAVE_GTK_FACTORY 1
#endif

namespace platform {
namespace {

std::unique_ptr<Backend>& current() {
  static std::unique_ptr<Backend> b;
  return b;
}

bool env_set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

std::unique_ptr<Backend> try_gtk(const char** why) {
#ifdef PLATFORM_HAVE_GTK_FACTORY
  auto b = create_gtk_backend();
  if (!b) *why = "no display could be opened";
  return b;
#else
  *why = "this build has no GTK backend";
  return nullptr;
#endif
}

std::unique_ptr<Backend> select() {
  const char* asked = std::getenv("PLATFORM_BACKEND");
  bool want_gtk;
  if (asked && std::strcmp(asked, "headless") == 0) {
    want_gtk = false;
  } else if (asked && std::strcmp(asked, "gtk") == 0) {
    want_gtk = true;
  } else {
    if (asked && *asked)
      std::fprintf(stderr, "platform: unknown PLATFORM_BACKEND '%s', using the default\n", asked);
    want_gtk = env_set("DISPLAY") || env_set("WAYLAND_DISPLAY");
  }
  if (want_gtk) {
    const char* why = "";
    if (auto b = try_gtk(&why)) return b;
    std::fprintf(stderr, "platform: the gtk backend is unavailable (%s); running headless\n", why);
  }
  return create_headless_backend();
}

int button_of(UINT style, std::initializer_list<int> buttons) {
  size_t n = ((style & MB_DEFMASK) >> 8);
  if (n >= buttons.size()) n = 0;
  return *(buttons.begin() + n);
}

}  // namespace

Backend& backend() {
  auto& b = current();
  if (!b) b = select();
  return *b;
}

std::unique_ptr<Backend> set_backend(std::unique_ptr<Backend> next) {
  auto& b = current();
  std::unique_ptr<Backend> prev = std::move(b);
  b = std::move(next);
  return prev;
}

int Backend::message_box(HWND, const std::u16string&, const std::u16string&, UINT style) {
  switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL: return button_of(style, {IDOK, IDCANCEL});
    case MB_ABORTRETRYIGNORE: return button_of(style, {IDABORT, IDRETRY, IDIGNORE});
    case MB_YESNOCANCEL: return button_of(style, {IDYES, IDNO, IDCANCEL});
    case MB_YESNO: return button_of(style, {IDYES, IDNO});
    case MB_RETRYCANCEL: return button_of(style, {IDRETRY, IDCANCEL});
    case MB_CANCELTRYCONTINUE: return button_of(style, {IDCANCEL, IDTRYAGAIN, IDCONTINUE});
    default: return IDOK;
  }
}

uint64_t Backend::now_ms() {
  using namespace std::chrono;
  static const auto start = steady_clock::now();
  return static_cast<uint64_t>(duration_cast<milliseconds>(steady_clock::now() - start).count());
}

void Backend::sleep_ms(DWORD ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace platform
