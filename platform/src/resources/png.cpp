/*
 * Loads a PNG embedded in the program as a cairo image surface. load_embedded_png looks the bytes
 * up by name and lets cairo pull them through read_chunk, with a Reader on the stack keeping the
 * position between calls. A surface not already ARGB32 is copied to that format, and the caller
 * destroys the result.
 */
#include <cairo.h>

#include <cstring>

#include <platform/resources.h>

#include "core/surface_copy.h"

namespace platform {
namespace {
struct Reader {
  const unsigned char* data;
  size_t size;
  size_t pos;
};

cairo_status_t read_chunk(void* closure, unsigned char* out, unsigned int length) {
  auto* r = static_cast<Reader*>(closure);
  // pos never passes size, so this subtraction cannot wrap as pos + length might; a short request
  // fails whole.
  if (r->size - r->pos < length) return CAIRO_STATUS_READ_ERROR;
  std::memcpy(out, r->data + r->pos, length);
  r->pos += length;
  return CAIRO_STATUS_SUCCESS;
}
}  // namespace

cairo_surface_t* load_embedded_png(const char* name) {
  const EmbeddedFile* file = find_embedded_file(name);
  if (!file) return nullptr;
  Reader reader{file->data, file->size, 0};
  cairo_surface_t* png = cairo_image_surface_create_from_png_stream(read_chunk, &reader);
  if (cairo_surface_status(png) != CAIRO_STATUS_SUCCESS) {
    // Cairo reports failure through an error surface rather than null, so there is still a
    // reference to drop.
    cairo_surface_destroy(png);
    return nullptr;
  }
  if (cairo_image_surface_get_format(png) == CAIRO_FORMAT_ARGB32) return png;
  // Opaque or grey PNGs arrive in other formats; callers get one form.
  cairo_surface_t* argb = copy_image_surface(png, CAIRO_FORMAT_ARGB32);
  cairo_surface_destroy(png);
  return argb;
}

}  // namespace platform
