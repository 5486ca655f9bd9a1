// The active resource table and lookups by number.
#include <platform/resources.h>

#include "generation.h"

namespace platform {

// Programs define their table in their resource file; everything else gets this one.
__attribute__((weak)) const ResourceTable& program_resources() {
  static const ResourceTable none;
  return none;
}

namespace {
// Null means the table from program_resources(). The pointer is borrowed, so an installed table
// must stay alive until it is replaced.
const ResourceTable* g_installed = nullptr;
unsigned g_generation = 0;

// The first entry with the number wins. The result points into the table's own vector and lasts
// only as long as that does.
template <typename Entry>
const Entry* find_by_id(const std::vector<Entry>& entries, UINT id) {
  for (const Entry& e : entries)
    if (e.id == id) return &e;
  return nullptr;
}
}  // namespace

const ResourceTable& active_resources() { return g_installed ? *g_installed : program_resources(); }
void set_resource_table(const ResourceTable* table) {
  g_installed = table;
  // Counts each call, even one that sets the same table again, so a changed number says that
  // earlier lookups may be stale.
  ++g_generation;
}
unsigned resource_table_generation() { return g_generation; }

// Takes a number packed into the pointer or a text such as "#123"; on false, *id is left alone.
bool resource_number(LPCWSTR name, UINT* id) {
  if (IS_INTRESOURCE(name)) {
    *id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(name));
    return true;
  }
  if (name[0] != u'#' || !name[1]) return false;
  UINT v = 0;
  for (const WCHAR* p = name + 1; *p; ++p) {
    // Testing v before it grows keeps the product within range. "#65536" passes here at 6553 and
    // is refused after the loop.
    if (*p < u'0' || *p > u'9' || v > 0xFFFF) return false;
    v = v * 10 + (*p - u'0');
  }
  if (v > 0xFFFF) return false;
  *id = v;
  return true;
}

const StringResource* find_string_resource(UINT id) { return find_by_id(active_resources().strings, id); }
const MenuResource* find_menu_resource(UINT id) { return find_by_id(active_resources().menus, id); }
const DialogResource* find_dialog_resource(UINT id) { return find_by_id(active_resources().dialogs, id); }
const IconResource* find_icon_resource(UINT id) { return find_by_id(active_resources().icons, id); }
const BitmapResource* find_bitmap_resource(UINT id) { return find_by_id(active_resources().bitmaps, id); }

}  // namespace platform
