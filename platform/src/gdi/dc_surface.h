// How the layer's other areas reach what a device context draws on. The GDI
// side implements these.
#pragma once

#include <cairo.h>

#include <platform/types.h>

namespace platform {

// A DC drawing on `surface` (a window's backing store, owned by the window).
// `window` is the window it belongs to, or null. Released with
// release_surface_dc; the surface must outlive the DC.
HDC create_surface_dc(cairo_surface_t* surface, HWND window);
void release_surface_dc(HDC dc);

// The surface a DC draws on now (a window's store, or the bitmap selected into
// a memory DC), or null for an unknown DC or a memory DC without a bitmap.
cairo_surface_t* dc_surface(HDC dc);
// The window a DC belongs to, or null.
HWND dc_window(HDC dc);

// The clip of a DC in its surface's pixels (the paint DC of BeginPaint is
// clipped to the update rectangle); null clears it. Drawing through the DC
// and GDI+ graphics made on it stay inside.
void set_dc_clip_rect(HDC dc, const RECT* clip);
// False when the DC has no clip (or is unknown).
bool dc_clip_rect(HDC dc, RECT* clip);

// The cairo image surface of a GDI bitmap (CreateCompatibleBitmap, LoadBitmap),
// or null.
cairo_surface_t* gdi_bitmap_surface(HBITMAP bitmap);

}  // namespace platform
