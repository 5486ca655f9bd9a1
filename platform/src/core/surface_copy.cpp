/*
 * Copies an image surface by painting it onto a new one of the wanted format.
 */
#include "core/surface_copy.h"

namespace platform {

cairo_surface_t* copy_image_surface(cairo_surface_t* source, cairo_format_t format) {
  int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
  cairo_surface_t* copy = cairo_image_surface_create(format, w, h);
  // Cairo reports failure through an error surface, not a null pointer.
  if (cairo_surface_status(copy) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(copy);
    return nullptr;
  }
  cairo_t* cr = cairo_create(copy);
  // Replaces the pixels, alpha included, instead of blending.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_set_source_surface(cr, source, 0, 0);
  cairo_paint(cr);
  cairo_destroy(cr);
  // Finishes pending drawing before the pixels are read directly.
  cairo_surface_flush(copy);
  return copy;
}

}  // namespace platform
