/*
 * Measures the dialog font with Pango, without needing a window, and turns the result into dialog
 * base units. GtkBackend keeps the first answer for later calls.
 */
#include "backend/gtk/gtk_dialog_font.h"

#include <pango/pangocairo.h>

#include "backend/gtk/gtk_backend_impl.h"

namespace platform::gtk {

SIZE measure_dialog_base_units() {
  const SIZE fallback = {6, 13};
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = map ? pango_font_map_create_context(map) : nullptr;
  if (!context) return fallback;
  PangoFontDescription* font = pango_font_description_new();
  pango_font_description_set_family(font, kDialogFontFamily);
  // An absolute size is in device units, so the font stays the same number of pixels high whatever
  // the screen's DPI.
  pango_font_description_set_absolute_size(font, kDialogFontPixels * PANGO_SCALE);
  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0;
  pango_layout_get_pixel_size(layout, &width, nullptr);
  g_object_unref(layout);
  // The font's own height (ascent and descent), without line spacing.
  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                            pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  pango_font_description_free(font);
  g_object_unref(context);
  if (width <= 0 || height <= 0) return fallback;
  // This is the width over 52, rounded: 312 pixels give 312 / 26 = 12, then 13 / 2 = 6.
  return {(width / 26 + 1) / 2, height};
}

SIZE GtkBackend::dialog_base_units() {
  // A zero width means not measured yet; the fallback's 6 is kept too, so a failed measurement is
  // not repeated.
  if (!base_units_.cx) base_units_ = measure_dialog_base_units();
  return base_units_;
}

}  // namespace platform::gtk
