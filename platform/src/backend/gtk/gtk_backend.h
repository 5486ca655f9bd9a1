// The GTK 3 desktop backend.
#pragma once

#include <memory>

#include "backend/backend.h"

namespace platform {

// Null when no display can be opened (the layer then runs headless).
std::unique_ptr<Backend> create_gtk_backend();

}  // namespace platform
