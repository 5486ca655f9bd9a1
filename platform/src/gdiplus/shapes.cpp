// Outlines and fills: lines, rectangles, ellipses and paths.
#include <algorithm>
#include <cmath>

#include "gdiplus/drawing_objects.h"
#include "gdiplus/line_caps.h"

using namespace Gdiplus;

namespace platform {
namespace {

// Beyond this cairo's fixed-point coordinates overflow; nothing that far out
// is on any surface.
constexpr double kCoordLimit = 1 << 22;

// Clamps before the offset is added: 5,000,000 becomes 4,194,304 plus kPixelOffset.
double dev(double v) { return std::clamp(v, -kCoordLimit, kCoordLimit) + kPixelOffset; }

// The clamp in dev lets a NaN through, so float arguments are tested here before a figure is built
// from them.
bool finite(std::initializer_list<REAL> values) {
  for (REAL v : values)
    if (!std::isfinite(v)) return false;
  return true;
}

// A pen narrower than a pixel (0 included) still draws one pixel wide.
double pen_pixels(const GpGraphics* g, const GpPen* pen) {
  return std::max(1.0, std::min(units_to_pixels(g, pen->unit, pen->width), kCoordLimit));
}

// Caps that cairo lacks come out as butt too, so equal results do not mean equal caps;
// stroke_figures therefore asks cap_is_shape as well.
cairo_line_cap_t native_cap(LineCap cap) {
  switch (cap) {
    case LineCapSquare: return CAIRO_LINE_CAP_SQUARE;
    case LineCapRound: return CAIRO_LINE_CAP_ROUND;
    default: return CAIRO_LINE_CAP_BUTT;
  }
}

// Appends one sub-path to the current path and draws nothing. The first point is read
// unconditionally, so `pts` must not be empty.
void add_polyline(cairo_t* cr, const std::vector<PointF>& pts, bool closed) {
  cairo_move_to(cr, dev(pts[0].X), dev(pts[0].Y));
  for (size_t i = 1; i < pts.size(); ++i) cairo_line_to(cr, dev(pts[i].X), dev(pts[i].Y));
  if (closed) cairo_close_path(cr);
}

void add_cap(cairo_t* cr, const CapShape& shape) {
  if (shape.radius > 0) {
    // Without a new sub-path cairo_arc would draw a line from the current point to the start of
    // the circle.
    cairo_new_sub_path(cr);
    cairo_arc(cr, dev(shape.centre.X), dev(shape.centre.Y), shape.radius, 0, 2 * M_PI);
    cairo_close_path(cr);
  } else if (!shape.polygon.empty()) {
    add_polyline(cr, shape.polygon, true);
  }
}

// Pulls the end of an open polyline back by `by` along its last segment.
void pull_back(std::vector<PointF>& pts, bool at_start, double by) {
  if (by <= 0 || pts.size() < 2) return;
  PointF& end = at_start ? pts.front() : pts.back();
  const PointF& prev = at_start ? pts[1] : pts[pts.size() - 2];
  double dx = end.X - prev.X, dy = end.Y - prev.Y, len = std::hypot(dx, dy);
  // Coincident points give no direction to move along, and the division below would be by zero.
  if (len <= 0) return;
  // At least a hundredth of the segment stays, so its direction survives for the cap. With a
  // length of 10, pulling back by 4 leaves 6, and by 12 leaves 0.1.
  double keep = std::max(len - by, len * 0.01);
  end = PointF(REAL(prev.X + dx * keep / len), REAL(prev.Y + dy * keep / len));
}

// Pairs with end_shape, which undoes the line, source and antialias settings made in between. The
// path is not part of what cairo_save keeps, so both functions clear it themselves.
void begin_shape(GpGraphics* g) {
  cairo_save(g->cr);
  cairo_new_path(g->cr);
  cairo_set_antialias(g->cr, graphics_antialiased(g) ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void end_shape(GpGraphics* g) {
  cairo_new_path(g->cr);
  cairo_restore(g->cr);
  graphics_flush(g);
}

}  // namespace

// Takes the figures by value because pull_back moves their end points. A missing pattern returns
// before begin_shape, so there is no saved state to undo.
GpStatus stroke_figures(GpGraphics* g, const GpPen* pen, std::vector<PathFigure> figures) {
  cairo_pattern_t* pattern = brush_pattern(pen->brush);
  if (!pattern) return GenericError;
  double width = pen_pixels(g, pen);
  cairo_t* cr = g->cr;
  begin_shape(g);
  cairo_set_line_width(cr, width);
  switch (pen->join) {
    case LineJoinBevel: cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL); break;
    case LineJoinRound: cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND); break;
    default:
      cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
      cairo_set_miter_limit(cr, pen->miter_limit);
  }
  // cairo has one cap for both ends and none of the anchors: when the two ends
  // differ or need a shape, the line ends flat and the caps are filled on top.
  bool shaped = cap_is_shape(pen->start_cap) || cap_is_shape(pen->end_cap) ||
                native_cap(pen->start_cap) != native_cap(pen->end_cap);
  cairo_set_line_cap(cr, shaped ? CAIRO_LINE_CAP_BUTT : native_cap(pen->start_cap));

  std::vector<CapShape> caps;
  for (auto& f : figures) {
    // One point has no segment to stroke or to take a cap's direction from.
    if (f.points.size() < 2) continue;
    if (shaped && !f.closed) {
      // Both ends move before either cap is built, since cap_shape takes the shortened ends. On a
      // two-point line the second pull starts from what the first left: length 10 with insets of 4
      // goes to 6, then 2.
      pull_back(f.points, true, cap_inset(pen->start_cap, width));
      pull_back(f.points, false, cap_inset(pen->end_cap, width));
      caps.push_back(cap_shape(pen->start_cap, f.points[1], f.points[0], width));
      caps.push_back(cap_shape(pen->end_cap, f.points[f.points.size() - 2], f.points.back(), width));
    }
    // All figures join one path and are stroked once, so a translucent pen does not darken where
    // they cross.
    add_polyline(cr, f.points, f.closed);
  }
  // Caps over a translucent line would darken where they overlap it; paint
  // both as one layer then.
  bool layered = !caps.empty() && !brush_is_opaque(pen->brush);
  if (layered) {
    // Inside the layer the caps replace what the line put there.
    cairo_push_group(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  }
  cairo_set_source(cr, pattern);
  cairo_stroke(cr);
  if (!caps.empty()) {
    for (const auto& c : caps) add_cap(cr, c);
    // The stroke has emptied the path, so only caps are filled here. Under the even-odd rule two
    // overlapping caps would leave a hole.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
  }
  if (layered) {
    // The finished layer replaces the brush as the source, and painting it with OVER blends line
    // and caps onto the surface in one step.
    cairo_pop_group_to_source(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_paint(cr);
  }
  // cairo holds its own reference to a source, so this releases just the one taken from
  // brush_pattern.
  cairo_pattern_destroy(pattern);
  end_shape(g);
  return Ok;
}

// Every figure with three or more points is filled as closed, whatever its `closed` flag says;
// fewer points enclose no area.
GpStatus fill_figures(GpGraphics* g, const BrushData& brush, const std::vector<PathFigure>& figures,
                      FillMode mode) {
  cairo_pattern_t* pattern = brush_pattern(brush);
  if (!pattern) return GenericError;
  cairo_t* cr = g->cr;
  begin_shape(g);
  for (const auto& f : figures)
    if (f.points.size() >= 3) add_polyline(cr, f.points, true);
  // The rule works across figures because they share one path: with even-odd, a figure inside
  // another cuts a hole.
  cairo_set_fill_rule(cr, mode == FillModeWinding ? CAIRO_FILL_RULE_WINDING : CAIRO_FILL_RULE_EVEN_ODD);
  cairo_set_source(cr, pattern);
  cairo_fill(cr);
  cairo_pattern_destroy(pattern);
  end_shape(g);
  return Ok;
}

namespace {

PathFigure rectangle_figure(double x, double y, double w, double h) {
  PathFigure f;
  f.points = {PointF(REAL(x), REAL(y)), PointF(REAL(x + w), REAL(y)), PointF(REAL(x + w), REAL(y + h)),
              PointF(REAL(x), REAL(y + h))};
  f.closed = true;
  return f;
}

// An ellipse as a closed polygon fine enough that no segment is longer than a
// pixel or two, so that outlines and fills agree pixel for pixel.
PathFigure ellipse_figure(double x, double y, double w, double h) {
  PathFigure f;
  double rx = w / 2, ry = h / 2, cx = x + rx, cy = y + ry;
  // Half the larger radius's circumference gives steps of about two pixels: radius 100 makes 314
  // points. Radius 3 would make 9 and is raised to 16.
  int n = int(std::clamp(std::max(rx, ry) * 2 * M_PI / 2, 16.0, 4096.0));
  f.points.reserve(n);
  for (int i = 0; i < n; ++i) {
    double t = 2 * M_PI * i / n;
    f.points.emplace_back(REAL(cx + rx * std::cos(t)), REAL(cy + ry * std::sin(t)));
  }
  f.closed = true;
  return f;
}

enum class Shape { Rectangle, Ellipse };

GpStatus draw_shape(GpGraphics* g, GpPen* pen, Shape shape, REAL x, REAL y, REAL w, REAL h) {
  // A zero width or height passes and is stroked as a flattened outline, unlike in fill_shape,
  // which draws nothing for it.
  if (!alive(g) || !alive(pen) || !finite({x, y, w, h}) || w < 0 || h < 0) return InvalidParameter;
  double ox = x, oy = y, ow = w, oh = h;
  if (pen->alignment == PenAlignmentInset) {
    // The band lies inside the outline: the shape shrinks by half the width.
    double half = pen_pixels(g, pen) / 2;
    // A 100 x 50 shape at the origin with a pen 4 wide becomes 96 x 46 at (2, 2). A pen wider than
    // the shape brings the size to zero, not below.
    ox += half;
    oy += half;
    ow = std::max(0.0, ow - 2 * half);
    oh = std::max(0.0, oh - 2 * half);
  }
  std::vector<PathFigure> figures{shape == Shape::Rectangle ? rectangle_figure(ox, oy, ow, oh)
                                                            : ellipse_figure(ox, oy, ow, oh)};
  return stroke_figures(g, pen, std::move(figures));
}

GpStatus fill_shape(GpGraphics* g, GpBrush* brush, Shape shape, REAL x, REAL y, REAL w, REAL h) {
  if (!alive(g) || !alive(brush) || !finite({x, y, w, h}) || w < 0 || h < 0) return InvalidParameter;
  // Comes after the checks, so an empty shape with an invalid brush still reports
  // InvalidParameter.
  if (w == 0 || h == 0) return Ok;
  std::vector<PathFigure> figures{shape == Shape::Rectangle ? rectangle_figure(x, y, w, h)
                                                            : ellipse_figure(x, y, w, h)};
  // A single convex outline fills the same under either mode.
  return fill_figures(g, brush->data, figures, FillModeAlternate);
}

}  // namespace
}  // namespace platform

using namespace platform;

GpStatus GdipDrawLine(GpGraphics* graphics, GpPen* pen, REAL x1, REAL y1, REAL x2, REAL y2) {
  if (!alive(graphics) || !alive(pen) || !finite({x1, y1, x2, y2})) return InvalidParameter;
  PathFigure f;
  // The figure stays open, so the pen's start and end caps apply.
  f.points = {PointF(x1, y1), PointF(x2, y2)};
  return stroke_figures(graphics, pen, {f});
}

GpStatus GdipDrawLineI(GpGraphics* graphics, GpPen* pen, INT x1, INT y1, INT x2, INT y2) {
  // The integer forms convert to REAL and share the float path, checks included.
  return GdipDrawLine(graphics, pen, REAL(x1), REAL(y1), REAL(x2), REAL(y2));
}

GpStatus GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return draw_shape(graphics, pen, Shape::Rectangle, x, y, width, height);
}

GpStatus GdipDrawRectangleI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return draw_shape(graphics, pen, Shape::Rectangle, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, REAL x, REAL y, REAL width, REAL height) {
  return draw_shape(graphics, pen, Shape::Ellipse, x, y, width, height);
}

GpStatus GdipDrawEllipseI(GpGraphics* graphics, GpPen* pen, INT x, INT y, INT width, INT height) {
  return draw_shape(graphics, pen, Shape::Ellipse, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fill_shape(graphics, brush, Shape::Rectangle, x, y, width, height);
}

GpStatus GdipFillRectangleI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return fill_shape(graphics, brush, Shape::Rectangle, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, REAL x, REAL y, REAL width, REAL height) {
  return fill_shape(graphics, brush, Shape::Ellipse, x, y, width, height);
}

GpStatus GdipFillEllipseI(GpGraphics* graphics, GpBrush* brush, INT x, INT y, INT width, INT height) {
  return fill_shape(graphics, brush, Shape::Ellipse, REAL(x), REAL(y), REAL(width), REAL(height));
}

GpStatus GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path) {
  if (!alive(graphics) || !alive(pen) || !alive(path)) return InvalidParameter;
  // The by-value parameter copies the figures, so shortening ends for caps leaves the path object
  // unchanged.
  return stroke_figures(graphics, pen, path->figures);
}

GpStatus GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path) {
  if (!alive(graphics) || !alive(brush) || !alive(path)) return InvalidParameter;
  // Passed by reference without a copy, as filling does not alter the points.
  return fill_figures(graphics, brush->data, path->figures, path->fill_mode);
}
