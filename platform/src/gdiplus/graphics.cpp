// Graphics objects: creation on a surface, settings, clearing, deletion.
#include "gdiplus/drawing_objects.h"

using namespace Gdiplus;

namespace platform {

GpGraphics* graphics_on_surface(cairo_surface_t* surface, double dpi_x, double dpi_y) {
  if (!surface || cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) return nullptr;
  cairo_t* cr = cairo_create(surface);
  // cairo_create reports failure through an error context rather than null, and that context has
  // to be destroyed too.
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return nullptr;
  }
  auto* g = make_object<GpGraphics>();
  if (!g) {
    cairo_destroy(cr);
    return nullptr;
  }
  // The graphics holds a reference of its own, so the caller's reference stays the caller's to
  // release.
  g->surface = SurfaceRef(cairo_surface_reference(surface));
  g->cr = cr;
  // Zero, negative and NaN resolutions all fail the comparison and become 96.
  g->dpi_x = dpi_x > 0 ? dpi_x : 96;
  g->dpi_y = dpi_y > 0 ? dpi_y : 96;
  // A new Graphics: source-over by alpha, shapes without anti-aliasing (pixel
  // exact), images filtered by the default interpolation, text anti-aliased.
  cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
  g->smoothing = SmoothingModeNone;
  g->interpolation = InterpolationModeBilinear;
  return g;
}

bool graphics_antialiased(const GpGraphics* g) {
  return g->smoothing == SmoothingModeAntiAlias || g->smoothing == SmoothingModeHighQuality;
}

// Makes cairo finish pending drawing, so that code reading the surface's memory directly sees it.
void graphics_flush(GpGraphics* g) { cairo_surface_flush(g->surface.get()); }

}  // namespace platform

using namespace platform;

// The order matters: drawing is flushed and the context dropped before on_delete, which for a
// bitmap ends the drawing on its surface. The hook still reads the object, so destroying that
// comes last.
GpStatus GdipDeleteGraphics(GpGraphics* graphics) {
  if (!alive(graphics)) return InvalidParameter;
  graphics_flush(graphics);
  cairo_destroy(graphics->cr);
  graphics->cr = nullptr;
  if (graphics->on_delete) graphics->on_delete(graphics);
  destroy_object(graphics);
  return Ok;
}

GpStatus GdipGraphicsClear(GpGraphics* graphics, ARGB color) {
  if (!alive(graphics)) return InvalidParameter;
  cairo_t* cr = graphics->cr;
  cairo_save(cr);
  // The source operator replaces pixels, alpha included, so clearing to a transparent colour
  // really erases; source-over would leave the old pixels showing. The context's clip still limits
  // the paint, and the restore brings back the operator and source.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  // Cairo takes the colour unpremultiplied, as ARGB holds it: 0x80FF0000 gives red 1.0 and alpha
  // 128 / 255, about 0.5.
  cairo_set_source_rgba(cr, ((color >> 16) & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, (color & 0xFF) / 255.0,
                        (color >> 24) / 255.0);
  cairo_paint(cr);
  cairo_restore(cr);
  graphics_flush(graphics);
  return Ok;
}

GpStatus GdipSetSmoothingMode(GpGraphics* graphics, INT raw) {
  SmoothingMode mode;
  if (!alive(graphics) || !enum_in(raw, SmoothingModeDefault, SmoothingModeAntiAlias, &mode)) return InvalidParameter;
  // Default and high speed mean the same as none.
  graphics->smoothing = (mode == SmoothingModeDefault || mode == SmoothingModeHighSpeed) ? SmoothingModeNone : mode;
  return Ok;
}

// Returns the stored mode, not the one passed in: after setting the default this gives none.
GpStatus GdipGetSmoothingMode(GpGraphics* graphics, SmoothingMode* mode) {
  if (!alive(graphics) || !mode) return InvalidParameter;
  *mode = graphics->smoothing;
  return Ok;
}

GpStatus GdipSetInterpolationMode(GpGraphics* graphics, INT raw) {
  InterpolationMode mode;
  if (!alive(graphics) || !enum_in(raw, InterpolationModeDefault, InterpolationModeHighQualityBicubic, &mode))
    return InvalidParameter;
  // The generic levels name one of the concrete filters.
  if (mode == InterpolationModeDefault) mode = InterpolationModeBilinear;
  // Resolved when set, so the getter reports the concrete filter: high quality reads back as high
  // quality bicubic.
  if (mode == InterpolationModeHighQuality) mode = InterpolationModeHighQualityBicubic;
  graphics->interpolation = mode;
  return Ok;
}

GpStatus GdipGetInterpolationMode(GpGraphics* graphics, InterpolationMode* mode) {
  if (!alive(graphics) || !mode) return InvalidParameter;
  *mode = graphics->interpolation;
  return Ok;
}
