// Files embedded into a program at build time (its resource pictures).
#pragma once
#include <cstddef>

namespace platform {
struct EmbeddedFile {
  const char* name;  // file name without folders; null ends the table
  const unsigned char* data;
  size_t size;
};
// The program's table; a program without embedded files gets an empty one.
const EmbeddedFile* embedded_files();
// The file of that name, or null.
const EmbeddedFile* find_embedded_file(const char* name);
}  // namespace platform
