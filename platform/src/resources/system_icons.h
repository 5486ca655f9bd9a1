// Pictures of the system icons (IDI_*), drawn at any size.
#pragma once

#include <cairo.h>

#include <platform/types.h>

namespace platform {
// True when `id` is a system icon; draws it filling size x size.
bool is_system_icon(UINT id);
void draw_system_icon(cairo_t* cr, UINT id, int size);
}  // namespace platform
