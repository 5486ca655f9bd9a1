// Backing stores, invalidation, WM_PAINT and the window DCs.
#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <map>

#include <platform/gdi.h>

#include "gdi/dc_surface.h"
#include "user/user_state.h"

namespace platform::user {

namespace {

// Right and bottom are exclusive, so equal edges already mean empty. Inverted rectangles, as
// intersect() returns for disjoint input, count as empty too.
bool empty(const RECT& r) { return r.right <= r.left || r.bottom <= r.top; }

// Disjoint input gives an inverted rectangle: {0,0,10,10} and {20,0,30,10} give {20,0,10,10}. Test
// the result with empty() before using it.
RECT intersect(const RECT& a, const RECT& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

// The bounding box of both, which can cover area in neither. An empty rectangle would still
// stretch it, so the caller rules that out first.
RECT unite(const RECT& a, const RECT& b) {
  return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
          std::max(a.bottom, b.bottom)};
}

bool contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

// DCs handed out by GetDC, so that ReleaseDC knows what to present.
std::map<HDC, HWND>& window_dcs() {
  static std::map<HDC, HWND> m;
  return m;
}

// One surface serves every screen DC. It is replaced when the backend reports another screen size,
// and its old contents are not carried over.
cairo_surface_t* screen_surface() {
  static cairo_surface_t* s = nullptr;
  SIZE size = backend().screen_size();
  if (!s || cairo_image_surface_get_width(s) != size.cx ||
      cairo_image_surface_get_height(s) != size.cy) {
    if (s) cairo_surface_destroy(s);
    s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, size.cx, size.cy);
  }
  return s;
}

// Searches parent before children, so a parent paints first. A window outside the filter is still
// searched for a matching descendant, and in_filter stays true below the match. A hidden window
// hides its whole subtree; one between BeginPaint and EndPaint is passed over, but its children
// are not.
HWND find_paint(HWND h, HWND filter, bool in_filter) {
  Window* w = get(h);
  if (!w || !(w->style & WS_VISIBLE)) return nullptr;
  in_filter = in_filter || !filter || filter == h;
  if (in_filter && w->has_update && !w->painting) return h;
  for (HWND c : w->children)
    if (HWND p = find_paint(c, filter, in_filter)) return p;
  return nullptr;
}

// A store of half a huge page or more lies in whole huge pages, which the
// system may back with huge pages: its first paint then takes a fault or two
// instead of one for every 4 KB, most of a plain window's start.
constexpr size_t kHugePage = size_t(2) << 20;

// What unmap() needs to give the pixels back: cairo does not own memory passed to it with
// create_for_data.
struct Mapping {
  void* address;
  size_t bytes;
};
// Cairo compares the address of a key, not its value, so this object only has to be unique.
const cairo_user_data_key_t kMappingKey{};

void unmap(void* data) {
  auto* m = static_cast<Mapping*>(data);
  munmap(m->address, m->bytes);
  delete m;
}

cairo_surface_t* new_store(int width, int height) {
  const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_RGB24, width);
  const size_t bytes = size_t(stride) * size_t(height);
  // Cairo returns a negative stride for a width it cannot handle, and bytes would then be
  // meaningless, hence the test on stride. Stores below 1 MB gain nothing from huge pages and are
  // left to cairo.
  if (stride <= 0 || bytes < kHugePage / 2) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  // Rounds up to whole huge pages: 1920 x 1080 needs 7680 * 1080 = 8294400 bytes, which becomes
  // 8388608, four pages.
  const size_t mapped = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  // mmap aligns only to ordinary pages; one spare huge page guarantees that an aligned start with
  // room for `mapped` bytes lies within the span.
  const size_t span = mapped + kHugePage;
  void* m = mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (m == MAP_FAILED) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  auto* base = static_cast<uint8_t*>(m);
  auto* p = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kHugePage - 1) & ~(kHugePage - 1));
  // Gives back the unaligned head, and the next line the tail. Exactly `mapped` bytes from p
  // remain, which is the range that Mapping records.
  if (p > base) munmap(base, size_t(p - base));
  if (base + span > p + mapped) munmap(p + mapped, size_t(base + span - (p + mapped)));
  // Only a hint, so its result is ignored: the store works with ordinary pages as well.
  madvise(p, mapped, MADV_HUGEPAGE);
  cairo_surface_t* s = cairo_image_surface_create_for_data(p, CAIRO_FORMAT_RGB24, width, height, stride);
  auto* owned = new Mapping{p, mapped};
  // On success the surface owns the mapping, and cairo calls unmap() once its last reference is
  // gone.
  if (cairo_surface_set_user_data(s, &kMappingKey, owned, unmap) != CAIRO_STATUS_SUCCESS) {
    // The surface would outlive its pixels (or is an error surface): a plain
    // one instead.
    cairo_surface_destroy(s);
    unmap(owned);
    return cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
  }
  return s;
}

}  // namespace

// Makes the store match the client size. A new store starts white and takes over the old pixels at
// the top left. It may replace w.store, so a pointer read before the call must not be used after
// it.
void ensure_store(Window& w) {
  SIZE s = client_size(w);
  s.cx = std::max<LONG>(s.cx, 0);
  s.cy = std::max<LONG>(s.cy, 0);
  if (w.store && cairo_image_surface_get_width(w.store) == s.cx &&
      cairo_image_surface_get_height(w.store) == s.cy)
    return;
  cairo_surface_t* next = new_store(s.cx, s.cy);
  cairo_t* cr = cairo_create(next);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_paint(cr);
  if (w.store) {
    // Keep what was shown; the resize invalidated the window anyway.
    cairo_surface_flush(w.store);
    // Outside the old store this source is transparent, so the white stays where the window has
    // grown.
    cairo_set_source_surface(cr, w.store, 0, 0);
    cairo_paint(cr);
    cairo_surface_destroy(w.store);
  }
  cairo_destroy(cr);
  cairo_surface_flush(next);
  w.store = next;
}

// The null pointer lets ensure_store() build a new store later and keeps the Window destructor
// from destroying this one twice.
void release_store(Window& w) {
  if (w.store) cairo_surface_destroy(w.store);
  w.store = nullptr;
}

// Adds a rectangle in client coordinates, or the whole client area for null, to the pending
// update. Nothing is painted here; next_paint_window() or paint_now() finds the mark later.
void invalidate(HWND h, const RECT* rect, bool erase, bool children) {
  Window* w = get(h);
  if (!w) return;
  SIZE s = client_size(*w);
  RECT client{0, 0, s.cx, s.cy};
  RECT r = rect ? intersect(*rect, client) : client;
  if (!empty(r)) {
    // RDW_INTERNALPAINT can leave has_update set with an empty rectangle. Uniting with {0,0,0,0}
    // would stretch the update to the origin, so an empty one is replaced.
    w->update = w->has_update && !empty(w->update) ? unite(w->update, r) : r;
    w->has_update = true;
    // Once asked for, the erase stays pending until a paint or validation; a later call without it
    // does not cancel it.
    w->erase_pending |= erase;
  }
  if (!children) return;
  for (HWND c : w->children) {
    Window* cw = get(c);
    if (!cw) continue;
    RECT in_parent = intersect(r, cw->rect);
    if (empty(in_parent)) continue;
    // The child's origin in the parent's client area: its outer corner plus its frame. With
    // rect.left 50 and client.left 2, parent x 60 becomes child x 8.
    int ox = cw->rect.left + cw->client.left, oy = cw->rect.top + cw->client.top;
    RECT local{in_parent.left - ox, in_parent.top - oy, in_parent.right - ox,
               in_parent.bottom - oy};
    // The call clips again to the child's client area, so a part that touches only the frame adds
    // nothing. The child's own WS_CLIPCHILDREN decides whether its children follow.
    invalidate(c, &local, erase, !(cw->style & WS_CLIPCHILDREN));
  }
}

void validate(HWND h, const RECT* rect) {
  Window* w = get(h);
  if (!w || !w->has_update) return;
  if (!rect || contains(*rect, w->update)) {
    w->has_update = false;
    w->erase_pending = false;
    w->update = {};
    return;
  }
  // Only a cut that leaves a rectangle shrinks the update rectangle.
  RECT& u = w->update;
  // With the update {0,0,100,50}, validating {0,0,40,50} moves left to 40. Validating {40,0,60,50}
  // would leave two pieces, so nothing changes: too much may be repainted, but never too little.
  if (rect->top <= u.top && rect->bottom >= u.bottom) {
    if (rect->left <= u.left && rect->right > u.left) u.left = rect->right;
    else if (rect->right >= u.right && rect->left < u.right) u.right = rect->left;
  } else if (rect->left <= u.left && rect->right >= u.right) {
    if (rect->top <= u.top && rect->bottom > u.top) u.top = rect->bottom;
    else if (rect->bottom >= u.bottom && rect->top < u.bottom) u.bottom = rect->top;
  }
  if (empty(u)) w->has_update = false, w->erase_pending = false;
}

HWND next_paint_window(HWND filter) {
  // The filter -1 asks for messages without a window, and a paint always has one.
  if (filter == reinterpret_cast<HWND>(static_cast<LONG_PTR>(-1))) return nullptr;
  for (HWND t : state().top_levels)
    if (HWND p = find_paint(t, filter, false)) return p;
  return nullptr;
}

// Sends WM_PAINT directly, past the queue, to the window and then, if asked, to its descendants.
// Nothing happens if the window or a window above it is hidden.
void paint_now(HWND h, bool children) {
  Window* w = get(h);
  if (!w || !is_visible_chain(*w)) return;
  if (w->has_update && !w->painting) SendMessageW(h, WM_PAINT, 0, 0);
  // The WM_PAINT handler may have destroyed the window, so it is looked up again.
  if (!children || !(w = get(h))) return;
  // A copy, because painting a child can change the list. A child destroyed meanwhile is caught by
  // the lookup in the recursive call.
  std::vector<HWND> kids = w->children;
  for (HWND c : kids) paint_now(c, true);
}

void mark_dirty(HWND top) {
  if (!top) return;
  auto& d = state().dirty_tops;
  if (std::find(d.begin(), d.end(), top) == d.end()) d.push_back(top);
}

void present_dirty() {
  auto& b = backend();
  std::vector<HWND> tops;
  // The list is taken over before presenting, so a window marked dirty meanwhile waits for the
  // next round. It is emptied even when the backend shows no pixels and would otherwise keep
  // growing.
  tops.swap(state().dirty_tops);
  if (!b.shows_pixels()) return;
  for (HWND t : tops) {
    Window* w = get(t);
    if (!w || !w->has_surface || !(w->style & WS_VISIBLE)) continue;
    cairo_surface_t* img = compose(t);
    SIZE s = client_size(*w);
    b.present(t, img, RECT{0, 0, s.cx, s.cy});
    cairo_surface_destroy(img);
  }
}

// Builds the picture from the bottom up: the window's own store, then each visible child's
// composed image at its client origin, so that deeper levels come in by recursion.
cairo_surface_t* compose(HWND h) {
  Window* w = get(h);
  // An empty surface instead of null, so the caller can destroy the result in every case.
  if (!w) return cairo_image_surface_create(CAIRO_FORMAT_RGB24, 0, 0);
  ensure_store(*w);
  cairo_surface_flush(w->store);
  SIZE s = client_size(*w);
  cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_RGB24, std::max<LONG>(s.cx, 0),
                                                    std::max<LONG>(s.cy, 0));
  cairo_t* cr = cairo_create(out);
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, w->store, 0, 0);
  cairo_paint(cr);
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  for (auto it = w->children.rbegin(); it != w->children.rend(); ++it) {  // bottom first
    Window* cw = get(*it);
    if (!cw || !(cw->style & WS_VISIBLE)) continue;
    cairo_surface_t* img = compose(*it);
    int x = cw->rect.left, y = cw->rect.top;
    int ww = cw->rect.right - cw->rect.left, hh = cw->rect.bottom - cw->rect.top;
    if (cw->client.left > 0 || cw->client.top > 0) {
      // A child's frame: a dark line around its client area.
      cairo_set_source_rgb(cr, 0.4, 0.4, 0.4);
      // Fills the whole outer rectangle; the child's image then covers all but the frame.
      cairo_rectangle(cr, x, y, ww, hh);
      cairo_fill(cr);
    }
    SIZE cs = client_size(*cw);
    cairo_set_source_surface(cr, img, x + cw->client.left, y + cw->client.top);
    cairo_rectangle(cr, x + cw->client.left, y + cw->client.top, cs.cx, cs.cy);
    cairo_fill(cr);
    cairo_surface_destroy(img);
  }
  cairo_destroy(cr);
  cairo_surface_flush(out);
  return out;
}

void erase_background(HWND h, HDC dc) {
  Window* w = get(h);
  if (!w) return;
  SIZE s = client_size(*w);
  RECT r{0, 0, s.cx, s.cy};
  FillRect(dc, &r, w->cls->wc.hbrBackground);
}

}  // namespace platform::user

using namespace platform::user;

HDC BeginPaint(HWND h, LPPAINTSTRUCT ps) {
  Window* w = get(h);
  if (!w || !ps) {
    SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return nullptr;
  }
  // Must come before the DC is made, which draws into w->store.
  ensure_store(*w);
  RECT r = w->has_update ? w->update : RECT{};
  bool erase = w->erase_pending;
  // The update is taken and cleared before any program code runs, so an invalidation made while
  // painting starts a new update instead of being lost.
  w->has_update = false;
  w->erase_pending = false;
  w->update = {};
  HDC dc = platform::create_surface_dc(w->store, h);
  SIZE s = client_size(*w);
  // Drawing is kept to the update rectangle.
  if (dc && !(r.left <= 0 && r.top <= 0 && r.right >= s.cx && r.bottom >= s.cy))
    platform::set_dc_clip_rect(dc, &r);
  // Set before WM_ERASEBKGND goes out: a handler that forces an update then does not get a nested
  // WM_PAINT for this window.
  w->painting = true;
  *ps = PAINTSTRUCT{};
  ps->hdc = dc;
  ps->rcPaint = r;
  ps->fErase = FALSE;
  if (erase) {
    LRESULT done = SendMessageW(h, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    // Zero means the handler did not erase, and the program is told to do it itself.
    ps->fErase = done == 0;
  }
  return dc;
}

BOOL EndPaint(HWND h, const PAINTSTRUCT* ps) {
  if (!ps) return FALSE;
  // Released before the window lookup, so the DC is freed even when the window was destroyed while
  // painting.
  if (ps->hdc) platform::release_surface_dc(ps->hdc);
  Window* w = get(h);
  if (!w) return FALSE;
  w->painting = false;
  // The drawing is only in the store so far; present_dirty() brings it to the display.
  mark_dirty(top_level_of(h));
  return TRUE;
}

HDC GetDC(HWND h) {
  // A screen DC is not entered in window_dcs(), so releasing it marks no window dirty.
  if (!h) return platform::create_surface_dc(screen_surface(), nullptr);
  Window* w = get_or_fail(h);
  if (!w) return nullptr;
  ensure_store(*w);
  HDC dc = platform::create_surface_dc(w->store, h);
  if (dc) window_dcs()[dc] = h;
  return dc;
}

HDC GetWindowDC(HWND h) { return GetDC(h); }

int ReleaseDC(HWND h, HDC dc) {
  if (!dc) return 0;
  auto it = window_dcs().find(dc);
  if (it != window_dcs().end()) {
    // The window recorded by GetDC counts, not the `h` passed in.
    mark_dirty(top_level_of(it->second));
    window_dcs().erase(it);
  }
  (void)h;
  platform::release_surface_dc(dc);
  return 1;
}

BOOL InvalidateRect(HWND h, const RECT* rect, BOOL erase) {
  // Neither children flag is given, so children are included unless the window has
  // WS_CLIPCHILDREN.
  return RedrawWindow(h, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

BOOL ValidateRect(HWND h, const RECT* rect) {
  return RedrawWindow(h, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

BOOL GetUpdateRect(HWND h, LPRECT rect, BOOL) {
  Window* w = get(h);
  if (!w) return FALSE;
  if (rect) *rect = w->has_update ? w->update : RECT{};
  // FALSE also for an internal paint with an empty rectangle, although a WM_PAINT is pending. The
  // update itself is not changed.
  return w->has_update && !empty(w->update);
}

BOOL UpdateWindow(HWND h) {
  return RedrawWindow(h, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
}

BOOL RedrawWindow(HWND h, const RECT* rect, HRGN, UINT flags) {
  if (!h) {
    // A copy, because handlers run by RDW_UPDATENOW may create or destroy top-level windows.
    std::vector<HWND> tops = state().top_levels;
    for (HWND t : tops) RedrawWindow(t, rect, nullptr, flags);
    return TRUE;
  }
  Window* w = get_or_fail(h);
  if (!w) return FALSE;
  // RDW_ALLCHILDREN wins over RDW_NOCHILDREN; with neither, WS_CLIPCHILDREN decides.
  bool children = (flags & RDW_ALLCHILDREN) ||
                  (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
  if (flags & RDW_INVALIDATE) {
    invalidate(h, rect, (flags & RDW_ERASE) != 0, children);
  } else if (flags & RDW_VALIDATE) {
    validate(h, rect);
  }
  // Makes a WM_PAINT due without any area: BeginPaint then reports an empty rcPaint. An update
  // already pending is kept.
  if ((flags & RDW_INTERNALPAINT) && !w->has_update) {
    w->has_update = true;
    w->update = {};
  }
  if (flags & RDW_UPDATENOW) {
    paint_now(h, children);
    present_dirty();
  }
  return TRUE;
}
