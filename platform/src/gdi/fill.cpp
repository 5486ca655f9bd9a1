// Filling rectangles with a brush.
#include "gdi/gdi_state.h"

using namespace platform::gdi;

// Right and bottom edges are outside the rectangle.
int FillRect(HDC h, const RECT* rect, HBRUSH brush) {
  DeviceContext* d = dc(h);
  if (!d || !is_brush(brush)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  cairo_t* cr = begin_drawing(*d);
  // Nothing to draw on gives 0 without setting an error.
  if (!cr) return 0;
  // An empty rectangle or a brush that draws nothing skips the fill but still returns 1.
  if (set_brush_source(cr, brush) && rect->right > rect->left && rect->bottom > rect->top) {
    // SOURCE replaces the pixels underneath instead of blending with them.
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_rectangle(cr, rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top);
    cairo_fill(cr);
  }
  cairo_destroy(cr);
  return 1;
}
