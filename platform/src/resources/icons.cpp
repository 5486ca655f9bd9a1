// Icons and cursors: handles over the program's PNG images or the system's
// drawn pictures, rendered at the sizes the backends ask for.
#include <cairo.h>

#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include <platform/resources.h>

#include "core/handles.h"
#include "generation.h"
#include "system_icons.h"

namespace {

// Keeps icons and cursors in one handle table and renders icon pictures on demand. LoadIconW and
// LoadImageW reach make_icon through load_icon, which reuses shared handles from a cache;
// LoadCursorW uses the same cache for cursors, which carry an id but no picture. Nothing is drawn
// at load time: icon_surface renders a size when it is first asked for and stores it in the icon.
// Because both kinds share the table, the `cursor` flag decides which calls accept a handle.
struct Icon {
  UINT id = 0;
  bool system = false;  // drawn, not decoded
  bool cursor = false;
  bool shared = false;  // owned by the cache, DestroyIcon leaves it
  // The size reported by icon_size; rendering goes by the size asked for instead.
  int width = 0, height = 0;
  std::vector<cairo_surface_t*> images;   // decoded PNGs, any sizes
  std::map<int, cairo_surface_t*> sizes;  // rendered square pictures by size
  // The icon owns one reference to each surface in both containers, so an Icon must not be copied:
  // two destructors would release the same surfaces.
  ~Icon() {
    for (cairo_surface_t* s : images) cairo_surface_destroy(s);
    for (auto& [size, s] : sizes) cairo_surface_destroy(s);
  }
};

platform::HandleTable<Icon>& icons() {
  static platform::HandleTable<Icon> table(0x20000);
  return table;
}

// Shared icons by (cursor?, id, width, height, resource table), so that a
// table installed later never gets the icons of the one before.
using SharedKey = std::tuple<bool, UINT, int, int, unsigned>;
// Entries are never erased, so an icon listed here has to stay in the handle table.
std::map<SharedKey, HICON>& shared_icons() {
  static std::map<SharedKey, HICON> cache;
  return cache;
}

const int kSystemIconSize = 32;

// The image to scale from: the smallest at least `size` wide, else the largest.
cairo_surface_t* nearest(const std::vector<cairo_surface_t*>& images, int size) {
  cairo_surface_t* best = nullptr;
  int best_w = 0;
  for (cairo_surface_t* s : images) {
    int w = cairo_image_surface_get_width(s);
    // Among widths 16, 32 and 48, size 24 picks 32: 16 is taken first, 32 replaces it as large
    // enough, and 48 is no closer. Size 64 ends with 48. Heights play no part.
    bool better = !best || (w >= size ? (best_w < size || w < best_w) : (best_w < size && w > best_w));
    if (better) {
      best = s;
      best_w = w;
    }
  }
  return best;
}

cairo_surface_t* render(const Icon& icon, int size) {
  // A new surface starts out transparent, and stays so where nothing is painted.
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
  cairo_t* cr = cairo_create(out);
  if (icon.system) {
    platform::draw_system_icon(cr, icon.id, size);
  } else if (cairo_surface_t* src = nearest(icon.images, size)) {
    int w = cairo_image_surface_get_width(src), h = cairo_image_surface_get_height(src);
    // Each axis has its own factor, so an image that isn't square is stretched to fill the square.
    // A 48 by 48 source at size 24 is scaled by 0.5.
    cairo_scale(cr, static_cast<double>(size) / w, static_cast<double>(size) / h);
    cairo_set_source_surface(cr, src, 0, 0);
    // Setting the source makes a new pattern, so the filter must follow it. At equal size, nearest
    // copies the pixels without smoothing.
    cairo_pattern_set_filter(cairo_get_source(cr), (w == size && h == size) ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
    cairo_paint(cr);
  }
  cairo_destroy(cr);
  // Pending drawing must be finished before anyone reads the pixels directly.
  cairo_surface_flush(out);
  return out;
}

HICON make_icon(UINT id, int cx, int cy, bool shared, bool size_from_images) {
  auto icon = std::make_unique<Icon>();
  icon->id = id;
  icon->shared = shared;
  // The program's own icon wins over a system icon with the same id. If none of its images load,
  // the result is null, with no fallback to the system picture.
  if (const platform::IconResource* res = platform::find_icon_resource(id)) {
    for (const char* name : res->images)
      if (cairo_surface_t* s = platform::load_embedded_png(name)) icon->images.push_back(s);
    if (icon->images.empty()) return nullptr;
  } else if (platform::is_system_icon(id)) {
    icon->system = true;
  } else {
    return nullptr;
  }
  if (size_from_images && !icon->system) {
    for (cairo_surface_t* s : icon->images) {
      // Sizes only grow: starting from 32, images of 16 and 48 give 48, while one of 16 alone
      // leaves 32.
      cx = std::max(cx, cairo_image_surface_get_width(s));
      cy = std::max(cy, cairo_image_surface_get_height(s));
    }
  }
  icon->width = cx;
  icon->height = cy;
  return icons().add<HICON>(std::move(icon));
}

HICON load_icon(UINT id, int cx, int cy, bool shared, bool size_from_images) {
  SharedKey key{false, id, size_from_images ? 0 : cx, size_from_images ? 0 : cy,
                platform::resource_table_generation()};
  // Unshared requests bypass the cache both ways, so each gets a handle of its own, which the
  // caller releases with DestroyIcon.
  if (shared) {
    auto it = shared_icons().find(key);
    if (it != shared_icons().end()) return it->second;
  }
  HICON h = make_icon(id, cx, cy, shared, size_from_images);
  // Failures aren't cached, so a later call tries again.
  if (!h) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  if (shared) shared_icons()[key] = h;
  return h;
}

bool is_system_cursor(UINT id) {
  return (id >= 32512 && id <= 32516) || (id >= 32640 && id <= 32651 && id != 32647);
}

}  // namespace

HICON LoadIconW(HINSTANCE, LPCWSTR name) {
  UINT id = 0;
  if (!name || !platform::resource_number(name, &id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  return load_icon(id, kSystemIconSize, kSystemIconSize, true, false);
}

HANDLE LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int cx, int cy, UINT flags) {
  UINT id = 0;
  // Comes before the other checks, so size and flags have no influence on cursors.
  if (type == IMAGE_CURSOR) return LoadCursorW(instance, name);
  if (type != IMAGE_ICON || (flags & LR_LOADFROMFILE) || cx < 0 || cy < 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  if (!name || !platform::resource_number(name, &id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  bool default_size = flags & LR_DEFAULTSIZE;
  // Must be worked out before the zeros are replaced below. 0 by 0 takes its size from the images,
  // but with LR_DEFAULTSIZE it becomes 32 by 32.
  bool from_images = !default_size && (cx == 0 || cy == 0);
  if (cx == 0) cx = kSystemIconSize;
  if (cy == 0) cy = kSystemIconSize;
  return load_icon(id, cx, cy, flags & LR_SHARED, from_images);
}

BOOL DestroyIcon(HICON icon) {
  Icon* obj = icons().get(icon);
  if (!obj || obj->cursor) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // A shared handle reports success but stays alive, as the cache will hand it out again. Removing
  // an unshared one also frees its rendered surfaces.
  if (!obj->shared) icons().remove(icon);
  return TRUE;
}

HCURSOR LoadCursorW(HINSTANCE, LPCWSTR name) {
  UINT id = 0;
  if (!name || !platform::resource_number(name, &id) || !is_system_cursor(id)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  // Size and table are zero because a cursor depends on neither: one handle per id serves the
  // whole process.
  SharedKey key{true, id, 0, 0, 0};
  auto it = shared_icons().find(key);
  if (it != shared_icons().end()) return it->second;
  auto cursor = std::make_unique<Icon>();
  cursor->id = id;
  cursor->cursor = true;
  cursor->shared = true;
  cursor->width = cursor->height = kSystemIconSize;
  HCURSOR h = icons().add<HCURSOR>(std::move(cursor));
  shared_icons()[key] = h;
  return h;
}

BOOL DestroyCursor(HCURSOR cursor) {
  Icon* obj = icons().get(cursor);
  if (!obj || !obj->cursor) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  // Cursors made here are shared, so a valid handle is accepted and nothing is freed.
  return TRUE;
}

namespace platform {

cairo_surface_t* icon_surface(HICON icon, int size) {
  Icon* obj = icons().get(icon);
  if (!obj || obj->cursor || size <= 0) return nullptr;
  auto it = obj->sizes.find(size);
  if (it != obj->sizes.end()) return it->second;
  cairo_surface_t* s = render(*obj, size);
  // The icon keeps ownership. A caller that needs the surface after the icon is destroyed must
  // take its own cairo reference.
  obj->sizes[size] = s;
  return s;
}

bool icon_size(HICON icon, SIZE* size) {
  Icon* obj = icons().get(icon);
  // Cursors are accepted here too, unlike in icon_surface.
  if (!obj || !size) return false;
  size->cx = obj->width;
  size->cy = obj->height;
  return true;
}

UINT cursor_id(HCURSOR cursor) {
  Icon* obj = icons().get(cursor);
  // 0 stands for an unknown handle or one that belongs to an icon.
  return obj && obj->cursor ? obj->id : 0;
}

}  // namespace platform
