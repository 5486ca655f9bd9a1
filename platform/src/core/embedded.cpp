#include <platform/embedded.h>

#include <cstring>

namespace platform {

// Programs that embed files define the table; everything else gets this one.
__attribute__((weak)) const EmbeddedFile* embedded_files() {
  static const EmbeddedFile none[] = {{nullptr, nullptr, 0}};
  return none;
}

const EmbeddedFile* find_embedded_file(const char* name) {
  if (!name) return nullptr;
  for (const EmbeddedFile* f = embedded_files(); f->name; ++f)
    if (std::strcmp(f->name, name) == 0) return f;
  return nullptr;
}

}  // namespace platform
