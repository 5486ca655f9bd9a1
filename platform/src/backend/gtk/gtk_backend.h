// The GTK 3 desktop backend: a module of its own (platform_gtk.so), which the
// layer opens only when a display is to be used, so that a process that never
// shows a window loads no GTK. The module takes the rest of the layer from the
// process that opens it (the programs export it), as the context-menu library
// does.
#pragma once

#include "backend/backend.h"

// The module's one entry point, looked up by this name: a new backend on the
// default display, owned by the caller; null when no display can be opened.
#define PLATFORM_GTK_ENTRY "platform_gtk_create_backend"
extern "C" platform::Backend* platform_gtk_create_backend();
