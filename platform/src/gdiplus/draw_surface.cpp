/*
 * Paints a rectangle of an image surface, scaled, into a Graphics, choosing between the resampler
 * and cairo's own pattern filters. draw_surface checks the geometry and works out how many source
 * pixels fall on each destination pixel; filtered scaling then goes to draw_resampled, the rest
 * through a cairo pattern. draw_resampled writes straight into the target's memory where
 * resamples_in_place allows it, and otherwise fills a temporary that draw_surface_at composites.
 * Whatever has been painted is followed by graphics_flush, so the target's memory is current on
 * return. reduction_level and shrinks_by_footprint let a caller decide beforehand whether a
 * reduced source will do.
 */
#include "gdiplus/draw_surface.h"

#include <algorithm>
#include <cmath>

#include "gdiplus/resample.h"

using namespace Gdiplus;

namespace platform {
namespace {

// Destinations are cut to what is visible; this only guards the arithmetic.
constexpr double kLimit = 1e10;
// The resampler's destination grid is counted in ints.
constexpr double kResampleLimit = 1 << 28;

// NaN has to be caught here: comparisons with it are false, so it would slip through the sign
// checks in draw_surface.
bool finite(std::initializer_list<double> values) {
  for (double v : values)
    if (!std::isfinite(v) || std::fabs(v) > kLimit) return false;
  return true;
}

// The part of the target that can change, in whole pixels.
void visible_box(cairo_t* cr, int& x0, int& y0, int& x1, int& y1) {
  // Rounds outward so that partly covered pixels stay included: a clip from 2.3 to 5.6 gives 2 to
  // 6. An empty clip comes back as all zeros, which the callers' intersections turn into nothing
  // to draw.
  double a, b, c, d;
  cairo_clip_extents(cr, &a, &b, &c, &d);
  x0 = int(std::floor(a));
  y0 = int(std::floor(b));
  x1 = int(std::ceil(c));
  y1 = int(std::ceil(d));
}

// The quality modes filter over each output pixel's whole footprint; the
// default mode does so only when it shrinks (enlarging is plain bilinear).
bool wants_resampler(InterpolationMode mode, double fx, double fy, ResampleKernel& kernel) {
  // fx and fy are source pixels per destination pixel, so above 1 means shrinking. One shrinking
  // axis is enough for the box kernel, even if the other enlarges. The kernel is meaningful only
  // when the result is true.
  switch (mode) {
    case InterpolationModeHighQualityBicubic: kernel = ResampleKernel::Cubic; return true;
    case InterpolationModeHighQualityBilinear: kernel = ResampleKernel::Tent; return true;
    case InterpolationModeBilinear:
    case InterpolationModeBicubic:
      kernel = ResampleKernel::Box;
      return fx > 1 || fy > 1;
    default: return false;
  }
}

// Serves the scaled draws that the resampler does not take. The high quality modes get here only
// when the source rectangle leaves its surface or the destination is too large for the resampler's
// grid.
cairo_filter_t cairo_filter_for(InterpolationMode mode) {
  switch (mode) {
    case InterpolationModeNearestNeighbor: return CAIRO_FILTER_NEAREST;
    case InterpolationModeHighQualityBilinear:
    case InterpolationModeHighQualityBicubic: return CAIRO_FILTER_GOOD;
    default: return CAIRO_FILTER_BILINEAR;
  }
}

// The job's output rows and columns over the destination part [x0, x1) x [y0, y1) (target pixels).
void aim_job(ResampleJob& job, long X0, long Y0, long x0, long y0, long x1, long y1, uint8_t* out, int stride) {
  // The offset is counted from the corner of the unclipped destination, so clipping does not shift
  // the sampling: with X0 = 10 and x0 = 25 the output starts 15 columns into the scaled picture.
  job.ox = int(x0 - X0);
  job.oy = int(y0 - Y0);
  job.ow = int(x1 - x0);
  job.oh = int(y1 - y0);
  job.out = out;
  job.out_stride = stride;
}

// Writes the job straight into the target's own pixels, clip rectangle by
// clip rectangle (see resamples_in_place). False when that does not apply or
// fails (what was written is then drawn again by the caller).
bool resample_in_place(GpGraphics* g, ResampleJob job, long X0, long Y0, long X1, long Y1, ResampleKernel kernel,
                       bool opaque) {
  // The job is a copy, so re-aiming it for each clip rectangle leaves the caller's job untouched
  // for the fallback.
  if (!resamples_in_place(g->cr, opaque)) return false;
  cairo_surface_t* target = cairo_get_target(g->cr);
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(g->cr);
  const int tw = cairo_image_surface_get_width(target), th = cairo_image_surface_get_height(target);
  const int stride = cairo_image_surface_get_stride(target);
  cairo_surface_flush(target);
  uint8_t* data = cairo_image_surface_get_data(target);
  // A picture drawn onto itself: its rows would be overwritten while still
  // to be read (by several workers at once). The caller's temporary then.
  const uint8_t* src = job.source.data;
  // The test compares the two whole memory blocks, so even separate areas of one picture count as
  // overlapping.
  const size_t src_bytes = size_t(job.source.stride) * size_t(job.source.height);
  const bool overlaps = data && src < data + size_t(stride) * size_t(th) && data < src + src_bytes;
  bool ok = data != nullptr && !overlaps && clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; ok && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    // The casts lose nothing, since resamples_in_place has accepted only whole-pixel clip
    // rectangles. The bounds 0, tw and th keep the writes inside the target's memory.
    long x0 = std::max<long>({X0, long(r.x), 0}), y0 = std::max<long>({Y0, long(r.y), 0});
    long x1 = std::min<long>({X1, long(r.x + r.width), tw}), y1 = std::min<long>({Y1, long(r.y + r.height), th});
    if (x1 <= x0 || y1 <= y0) continue;
    aim_job(job, X0, Y0, x0, y0, x1, y1, data + size_t(y0) * stride + size_t(x0) * 4, stride);
    ok = resample(job, kernel);
    // Marked even when the resampler failed, because part of the rectangle may already have been
    // written.
    cairo_surface_mark_dirty_rectangle(target, int(x0), int(y0), int(x1 - x0), int(y1 - y0));
  }
  cairo_rectangle_list_destroy(clip);
  return ok;
}

GpStatus draw_resampled(GpGraphics* g, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                        double sy, double sw, double sh, ResampleKernel kernel, bool opaque) {
  // The destination on the pixel grid.
  long X0 = std::lround(dx), Y0 = std::lround(dy), X1 = std::lround(dx + dw), Y1 = std::lround(dy + dh);
  if (X1 <= X0 || Y1 <= Y0) return Ok;
  int vx0, vy0, vx1, vy1;
  visible_box(g->cr, vx0, vy0, vx1, vy1);
  long ix0 = std::max<long>(X0, vx0), iy0 = std::max<long>(Y0, vy0);
  long ix1 = std::min<long>(X1, vx1), iy1 = std::min<long>(Y1, vy1);
  if (ix1 <= ix0 || iy1 <= iy0) return Ok;
  cairo_surface_flush(source);
  // The grid spans the full rounded destination even if little of it is visible; aim_job picks the
  // part to compute.
  ResampleJob job{{cairo_image_surface_get_data(source), cairo_image_surface_get_stride(source),
                   cairo_image_surface_get_width(source), cairo_image_surface_get_height(source)},
                  sx, sy, sw, sh,
                  int(X1 - X0), int(Y1 - Y0),
                  0, 0, 0, 0, nullptr, 0};
  if (resample_in_place(g, job, X0, Y0, X1, Y1, kernel, opaque)) {
    graphics_flush(g);
    return Ok;
  }
  // The temporary covers just the visible part, so a huge, mostly clipped destination costs little
  // memory.
  int ow = int(ix1 - ix0), oh = int(iy1 - iy0);
  cairo_surface_t* part = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, ow, oh);
  if (cairo_surface_status(part) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(part);
    return OutOfMemory;
  }
  cairo_surface_flush(part);
  aim_job(job, X0, Y0, ix0, iy0, ix1, iy1, cairo_image_surface_get_data(part), cairo_image_surface_get_stride(part));
  if (!resample(job, kernel)) {
    cairo_surface_destroy(part);
    return OutOfMemory;
  }
  cairo_surface_mark_dirty(part);
  // Compositing through cairo applies the operator and clip that ruled out, or were bypassed by,
  // the direct write.
  GpStatus s = draw_surface_at(g, part, int(ix0), int(iy0));
  cairo_surface_destroy(part);
  return s;
}

}  // namespace

bool resamples_in_place(cairo_t* cr, bool opaque) {
  cairo_surface_t* target = cairo_get_group_target(cr);
  // While a cairo group is open, drawing belongs in the group's surface, which then differs from
  // the context's target.
  if (target != cairo_get_target(cr) || cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return false;
  const cairo_format_t format = cairo_image_surface_get_format(target);
  if (format != CAIRO_FORMAT_ARGB32 && format != CAIRO_FORMAT_RGB24) return false;
  const cairo_operator_t op = cairo_get_operator(cr);
  // Source-over with full alpha gives the same result as replacing; a translucent source would
  // need blending with what is there.
  if (!(op == CAIRO_OPERATOR_SOURCE || (op == CAIRO_OPERATOR_OVER && opaque))) return false;
  cairo_matrix_t m;
  cairo_get_matrix(cr, &m);
  double ox = 0, oy = 0;
  cairo_surface_get_device_offset(target, &ox, &oy);
  // Coordinates can index the target's memory directly only with an identity matrix and no device
  // offset.
  if (m.xx != 1 || m.yx != 0 || m.xy != 0 || m.yy != 1 || m.x0 != 0 || m.y0 != 0 || ox != 0 || oy != 0) return false;
  cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
  // Cairo reports an error status for a clip that cannot be expressed as rectangles, which rules
  // out the direct write too.
  bool whole = clip->status == CAIRO_STATUS_SUCCESS;
  for (int i = 0; whole && i < clip->num_rectangles; ++i) {
    const cairo_rectangle_t& r = clip->rectangles[i];
    whole = r.x == std::floor(r.x) && r.y == std::floor(r.y) && r.width == std::floor(r.width) &&
            r.height == std::floor(r.height);
  }
  cairo_rectangle_list_destroy(clip);
  return whole;
}

int reduction_level(double sw, double sh, double dw, double dh, int max_level) {
  // Written as negated comparisons so that NaN is refused along with zero and negative sizes.
  if (!(dw > 0) || !(dh > 0)) return 0;
  int level = 0;
  // Both axes must allow the halving. For 1000 x 800 into 200 x 150 the part becomes 500 x 400,
  // then 250 x 200; 250 is less than 400, so the level is 2.
  while (level < max_level && sw >= 2 * dw && sh >= 2 * dh) {
    sw /= 2;
    sh /= 2;
    ++level;
  }
  return level;
}

bool shrinks_by_footprint(const GpGraphics* g) {
  ResampleKernel kernel;
  // A factor of 2 on both axes represents any shrink, as wants_resampler only tests for more than
  // 1; the chosen kernel is ignored.
  return wants_resampler(g->interpolation, 2, 2, kernel);
}

GpStatus draw_surface_at(GpGraphics* g, cairo_surface_t* source, int x, int y) {
  cairo_t* cr = g->cr;
  cairo_save(cr);
  // cairo_save does not cover the current path, so a leftover one would be filled along with the
  // rectangle.
  cairo_new_path(cr);
  cairo_set_source_surface(cr, source, x, y);
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
  cairo_rectangle(cr, x, y, cairo_image_surface_get_width(source), cairo_image_surface_get_height(source));
  cairo_fill(cr);
  cairo_restore(cr);
  graphics_flush(g);
  return Ok;
}

GpStatus draw_surface(GpGraphics* g, cairo_surface_t* source, double dx, double dy, double dw, double dh, double sx,
                      double sy, double sw, double sh, bool opaque) {
  if (!source || cairo_surface_get_type(source) != CAIRO_SURFACE_TYPE_IMAGE) return InvalidParameter;
  if (!finite({dx, dy, dw, dh, sx, sy, sw, sh}) || dw < 0 || dh < 0 || sw <= 0 || sh <= 0) return InvalidParameter;
  if (dw == 0 || dh == 0) return Ok;
  int w = cairo_image_surface_get_width(source), h = cairo_image_surface_get_height(source);
  double fx = sw / dw, fy = sh / dh;
  bool inside = sx >= 0 && sy >= 0 && sx + sw <= w && sy + sh <= h;
  // At scale 1 on whole coordinates each destination pixel is exactly one source pixel, so even
  // the high quality modes skip filtering and the pixels stay exact.
  bool one_to_one = fx == 1 && fy == 1 && dx == std::floor(dx) && dy == std::floor(dy) && sx == std::floor(sx) &&
                    sy == std::floor(sy);
  ResampleKernel kernel;
  if (inside && !one_to_one && dw < kResampleLimit && dh < kResampleLimit &&
      wants_resampler(g->interpolation, fx, fy, kernel))
    return draw_resampled(g, source, dx, dy, dw, dh, sx, sy, sw, sh, kernel, opaque);

  cairo_t* cr = g->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
  cairo_matrix_t m;  // destination (device) space to source pixels
  // Cairo wants the map from destination to source. With dx = 10, dw = 50, sx = 20 and sw = 100,
  // fx is 2 and the offset 0, so x = 10 reads from 20 and x = 60 from 120.
  cairo_matrix_init(&m, fx, 0, 0, fy, sx - dx * fx, sy - dy * fy);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_filter(pattern, one_to_one ? CAIRO_FILTER_NEAREST : cairo_filter_for(g->interpolation));
  // Edge pixels repeat outward rather than fading into transparency.
  cairo_pattern_set_extend(pattern, inside ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
  cairo_set_source(cr, pattern);
  cairo_pattern_destroy(pattern);
  // Only the visible part of the destination is filled.
  int vx0, vy0, vx1, vy1;
  visible_box(cr, vx0, vy0, vx1, vy1);
  // Fractional destination edges are kept on this path, whereas draw_resampled rounds them to
  // whole pixels.
  double x0 = std::max(dx, double(vx0)), y0 = std::max(dy, double(vy0));
  double x1 = std::min(dx + dw, double(vx1)), y1 = std::min(dy + dh, double(vy1));
  if (x1 > x0 && y1 > y0) {
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_fill(cr);
  }
  cairo_restore(cr);
  graphics_flush(g);
  return Ok;
}

}  // namespace platform
