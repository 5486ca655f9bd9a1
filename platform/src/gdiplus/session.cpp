/*
 * Keeps one process-wide table from object address to kind, together with a count of open
 * sessions, all behind a single mutex. Creation code adds entries and deletion code removes them,
 * and is_live checks an address against the table. Startup raises the session count and shutdown
 * lowers it; the shutdown that reaches zero records how many entries remain as the leak count.
 */
#include "gdiplus/session.h"

#include "codecs/codec.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <unordered_map>

#include <platform/gdiplus_imaging.h>

namespace platform::gdiplus {
namespace {

struct Registry {
  std::mutex mutex;
  std::unordered_map<const void*, ObjectKind> live;
  int sessions = 0;
  ULONG_PTR next_token = 1;
  size_t leaked = 0;
};

Registry& registry() {
  static Registry* r = new Registry;  // never destroyed: objects may outlive static destruction
  return *r;
}

}  // namespace

void register_object(const void* object, ObjectKind kind) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  // Assignment rather than insert: an address already in the table takes the new kind.
  r.live[object] = kind;
}

void unregister_object(const void* object) {
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  r.live.erase(object);
}

bool is_live(const void* object, ObjectKind kind) {
  if (!object) return false;
  Registry& r = registry();
  std::lock_guard lock(r.mutex);
  auto it = r.live.find(object);
  // The pointer is looked up, not dereferenced, so the address of a deleted object can be asked
  // about.
  return it != r.live.end() && it->second == kind;
}

}  // namespace platform::gdiplus

namespace platform {

size_t gdiplus_live_objects() {
  auto& r = gdiplus::registry();
  std::lock_guard lock(r.mutex);
  return r.live.size();
}

size_t gdiplus_leaked_at_last_shutdown() {
  auto& r = gdiplus::registry();
  std::lock_guard lock(r.mutex);
  return r.leaked;
}

}  // namespace platform

namespace Gdiplus {

Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output) {
  if (!token || !input) return InvalidParameter;
  if (input->GdiplusVersion != 1) return UnsupportedGdiplusVersion;
  // Without a background thread the caller must hook its own; we never start one.
  if (output) *output = GdiplusStartupOutput{};
  auto& r = platform::gdiplus::registry();
  std::lock_guard lock(r.mutex);
  ++r.sessions;
  *token = r.next_token++;
  return Ok;
}

VOID WINAPI GdiplusShutdown(ULONG_PTR token) {
  auto& r = platform::gdiplus::registry();
  std::lock_guard lock(r.mutex);
  if (token == 0 || r.sessions == 0) return;
  // After two startups the first shutdown leaves one session and stops here.
  if (--r.sessions > 0) return;
  platform::codecs::release_spare_pixels();
  // The entries are counted but stay in the table, so a later unregister still finds its object.
  r.leaked = r.live.size();
  if (r.leaked && std::getenv("PLATFORM_GDIPLUS_LEAKS"))
    std::fprintf(stderr, "GdiplusShutdown: %zu objects still alive\n", r.leaked);
}

}  // namespace Gdiplus
