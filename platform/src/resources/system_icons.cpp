#include "system_icons.h"

#include <cmath>

namespace platform {

bool is_system_icon(UINT id) { return id >= 32512 && id <= 32518; }

namespace {
void disc(cairo_t* cr, double r, double g, double b) {
  cairo_arc(cr, 0.5, 0.5, 0.46, 0, 2 * M_PI);
  cairo_set_source_rgb(cr, r, g, b);
  cairo_fill_preserve(cr);
  cairo_set_source_rgb(cr, r * 0.6, g * 0.6, b * 0.6);
  cairo_set_line_width(cr, 0.04);
  cairo_stroke(cr);
}

void white(cairo_t* cr) { cairo_set_source_rgb(cr, 1, 1, 1); }
}  // namespace

// Drawn on a unit square so that every size is the same picture.
void draw_system_icon(cairo_t* cr, UINT id, int size) {
  cairo_save(cr);
  cairo_scale(cr, size, size);
  switch (id) {
    case 32513:  // error: a red disc with a white cross
      disc(cr, 0.85, 0.1, 0.1);
      white(cr);
      cairo_set_line_width(cr, 0.1);
      cairo_move_to(cr, 0.32, 0.32);
      cairo_line_to(cr, 0.68, 0.68);
      cairo_move_to(cr, 0.68, 0.32);
      cairo_line_to(cr, 0.32, 0.68);
      cairo_stroke(cr);
      break;
    case 32514:  // question: a blue disc with a question mark
      disc(cr, 0.15, 0.4, 0.85);
      white(cr);
      cairo_set_line_width(cr, 0.09);
      cairo_arc(cr, 0.5, 0.38, 0.13, M_PI, 0.4 * M_PI);
      cairo_line_to(cr, 0.5, 0.6);
      cairo_stroke(cr);
      cairo_arc(cr, 0.5, 0.75, 0.06, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case 32515:  // warning: a yellow triangle with an exclamation mark
      cairo_move_to(cr, 0.5, 0.05);
      cairo_line_to(cr, 0.96, 0.92);
      cairo_line_to(cr, 0.04, 0.92);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.98, 0.8, 0.1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.55, 0.42, 0.0);
      cairo_set_line_width(cr, 0.04);
      cairo_stroke(cr);
      cairo_set_source_rgb(cr, 0, 0, 0);
      cairo_rectangle(cr, 0.45, 0.3, 0.1, 0.35);
      cairo_fill(cr);
      cairo_arc(cr, 0.5, 0.78, 0.06, 0, 2 * M_PI);
      cairo_fill(cr);
      break;
    case 32516:  // information: a blue disc with an i
      disc(cr, 0.15, 0.4, 0.85);
      white(cr);
      cairo_arc(cr, 0.5, 0.27, 0.07, 0, 2 * M_PI);
      cairo_fill(cr);
      cairo_rectangle(cr, 0.44, 0.4, 0.12, 0.38);
      cairo_fill(cr);
      break;
    case 32518:  // shield
      cairo_move_to(cr, 0.5, 0.05);
      cairo_line_to(cr, 0.88, 0.2);
      cairo_curve_to(cr, 0.88, 0.6, 0.7, 0.85, 0.5, 0.95);
      cairo_curve_to(cr, 0.3, 0.85, 0.12, 0.6, 0.12, 0.2);
      cairo_close_path(cr);
      cairo_set_source_rgb(cr, 0.2, 0.45, 0.8);
      cairo_fill(cr);
      break;
    default:  // application: a small window with a title bar
      cairo_rectangle(cr, 0.06, 0.12, 0.88, 0.76);
      cairo_set_source_rgb(cr, 1, 1, 1);
      cairo_fill_preserve(cr);
      cairo_set_source_rgb(cr, 0.2, 0.2, 0.2);
      cairo_set_line_width(cr, 0.04);
      cairo_stroke(cr);
      cairo_rectangle(cr, 0.06, 0.12, 0.88, 0.16);
      cairo_set_source_rgb(cr, 0.1, 0.3, 0.7);
      cairo_fill(cr);
      break;
  }
  cairo_restore(cr);
}

}  // namespace platform
