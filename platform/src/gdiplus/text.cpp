// Drawing and measuring text in a layout rectangle, laid out by the text
// module.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <platform/utf.h>

#include "gdiplus/drawing_objects.h"
#include "text/text_module.h"

using namespace Gdiplus;

namespace platform {
namespace {

// Lines keep a sixth of the em free at both ends, as the platform's default
// format does, so text never touches its rectangle's sides.
constexpr double kLinePadding = 1.0 / 6;

// Text laid out for one draw: the module's layout and where its top-left corner
// goes. For vertical text (u, v) are the layout's own axes: u runs down the
// device, v from `right` leftwards.
struct PlacedText {
  std::string text;  // as laid out
  text::LayoutRef layout;
  bool vertical = false;
  double x = 0, y = 0;  // horizontal: the layout's origin in device space
  double right = 0, top = 0, v0 = 0;  // vertical: frame origin and offset across lines
  double width = 0, height = 0;       // the layout's logical size
  bool clip = false;
  RectF clip_rect;
};

double aligned(StringAlignment a, double start, double room, double size) {
  switch (a) {
    case StringAlignmentCenter: return start + (room - size) / 2;
    case StringAlignmentFar: return start + room - size;
    default: return start;
  }
}

// The font options of every GDI+ text: grey antialiasing, slight hinting, and
// unhinted metrics so that sizes scale smoothly.
const cairo_font_options_t* font_options() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_OFF);
    return o;
  }();
  return options;
}

// Lays the text out in the rectangle; GenericError without the text module
// or when it cannot lay the text out.
Status place_text(const GpGraphics* g, std::string utf8, const GpFont* font, const RectF& rect,
                  const GpStringFormat* format, PlacedText& out) {
  const text::Calls* module = text::calls();
  if (!module) return GenericError;
  int flags = format ? format->flags : 0;
  StringAlignment align = format ? format->align : StringAlignmentNear;
  StringAlignment line_align = format ? format->line_align : StringAlignmentNear;
  // Trailing blanks take no room unless the format asks for them.
  if (!(flags & StringFormatFlagsMeasureTrailingSpaces)) {
    size_t end = utf8.find_last_not_of(" \t");
    utf8.erase(end == std::string::npos ? 0 : end + 1);
  }
  out.text = std::move(utf8);
  out.vertical = (flags & StringFormatFlagsDirectionVertical) != 0;

  text::Request r;
  r.utf8 = out.text;
  r.family = font->family.c_str();
  // The em as the module keeps it, in whole units.
  r.pixel_size = std::clamp(units_to_pixels(g, font->unit, font->size), 0.5, 10000.0);
  const double em = std::trunc(r.pixel_size * text::kUnits) / text::kUnits;
  r.weight = (font->style & FontStyleBold) ? 700 : 400;
  r.italic = (font->style & FontStyleItalic) != 0;
  if (font->style & FontStyleUnderline) r.underline_start = 0;
  r.strikeout = (font->style & FontStyleStrikeout) != 0;
  r.options = font_options();

  // Along the lines and across them, in the text's own direction.
  double line_room = out.vertical ? rect.Height : rect.Width;
  double depth_room = out.vertical ? rect.Width : rect.Height;
  double pad = em * kLinePadding;
  bool wrap = line_room > 0 && !(flags & StringFormatFlagsNoWrap);
  double usable = std::max(1.0, line_room - 2 * pad);
  if (wrap) {
    r.fit = text::Fit::wrap;
    r.width = int(std::min(usable, 1e6) * text::kUnits);
    r.align = align == StringAlignmentCenter ? text::Align::center
              : align == StringAlignmentFar  ? text::Align::right
                                             : text::Align::left;
  }
  out.layout = text::LayoutRef(module, module->lay_out(r));
  if (!out.layout) return GenericError;
  const text::Box logical = module->extents(out.layout.get());
  out.width = logical.width / double(text::kUnits);
  out.height = logical.height / double(text::kUnits);
  double line_width = wrap ? usable : out.width;

  // Offsets along and across the lines, from the rectangle's near corner.
  double along, across;
  if (line_room > 0)
    along = aligned(align, pad, line_room - 2 * pad, line_width);
  else
    along = aligned(align, 0, 0, line_width) + (align == StringAlignmentNear ? pad : align == StringAlignmentFar ? -pad : 0);
  across = aligned(line_align, 0, depth_room, out.height);
  if (out.vertical) {
    out.top = rect.Y + along;
    if (depth_room > 0) {
      out.right = rect.X + rect.Width;
      out.v0 = across;
    } else {
      // At a point the lines stack from the point to the right, as they would
      // in a rectangle whose left edge is there.
      out.right = rect.X;
      out.v0 = -out.height - across;
    }
  } else {
    out.x = rect.X + along;
    out.y = rect.Y + across;
  }
  out.clip = rect.Width > 0 && rect.Height > 0 && !(flags & StringFormatFlagsNoClip);
  out.clip_rect = rect;
  return Ok;
}

void apply_frame(cairo_t* cr, const PlacedText& t) {
  if (t.vertical) {
    cairo_translate(cr, t.right, t.top);
    cairo_rotate(cr, M_PI / 2);
    cairo_move_to(cr, 0, t.v0);
  } else {
    cairo_move_to(cr, t.x, t.y);
  }
}

// The device-space box of the placed text.
RectF placed_bounds(const PlacedText& t) {
  if (t.vertical)
    return RectF(REAL(t.right - t.v0 - t.height), REAL(t.top), REAL(t.height), REAL(t.width));
  return RectF(REAL(t.x), REAL(t.y), REAL(t.width), REAL(t.height));
}

bool valid_rect(const RectF* r) {
  return r && std::isfinite(r->X) && std::isfinite(r->Y) && std::isfinite(r->Width) && std::isfinite(r->Height) &&
         r->Width >= 0 && r->Height >= 0 && std::fabs(r->X) < 1e7 && std::fabs(r->Y) < 1e7;
}

std::string text_of(const WCHAR* string, INT length) {
  if (length < 0) return to_utf8(string);
  return to_utf8(std::u16string_view(string, size_t(length)));
}

}  // namespace
}  // namespace platform

using namespace platform;

GpStatus GdipDrawString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                        const RectF* layoutRect, const GpStringFormat* stringFormat, const GpBrush* brush) {
  if (!alive(graphics) || !string || !alive(font) || !valid_rect(layoutRect) || !alive(brush) ||
      (stringFormat && !alive(stringFormat)) || length < -1)
    return InvalidParameter;
  PlacedText placed;
  if (Status s = place_text(graphics, text_of(string, length), font, *layoutRect, stringFormat, placed); s != Ok)
    return s;
  cairo_pattern_t* pattern = brush_pattern(brush->data);
  if (!pattern) return GenericError;
  cairo_t* cr = graphics->cr;
  cairo_save(cr);
  cairo_new_path(cr);
  if (placed.clip) {
    const RectF& r = placed.clip_rect;
    cairo_rectangle(cr, r.X, r.Y, r.Width, r.Height);
    cairo_clip(cr);
  }
  // The source is set before the frame turns, so brushes stay put on the device.
  cairo_set_source(cr, pattern);
  apply_frame(cr, placed);
  text::calls()->show(cr, placed.layout.get());
  cairo_restore(cr);
  cairo_pattern_destroy(pattern);
  graphics_flush(graphics);
  return Ok;
}

GpStatus GdipMeasureString(GpGraphics* graphics, const WCHAR* string, INT length, const GpFont* font,
                           const RectF* layoutRect, const GpStringFormat* stringFormat, RectF* boundingBox,
                           INT* codepointsFitted, INT* linesFilled) {
  if (!alive(graphics) || !string || !alive(font) || !valid_rect(layoutRect) || !boundingBox ||
      (stringFormat && !alive(stringFormat)) || length < -1)
    return InvalidParameter;
  PlacedText placed;
  if (Status s = place_text(graphics, text_of(string, length), font, *layoutRect, stringFormat, placed); s != Ok)
    return s;
  *boundingBox = placed_bounds(placed);
  // The lines that fit whole across the rectangle (all of them without a
  // depth), and the UTF-16 units of text they hold.
  const bool vertical = placed.vertical;
  double depth = vertical ? layoutRect->Width : layoutRect->Height;
  std::vector<text::Line> laid;
  text::calls()->lines(placed.layout.get(), laid);
  int lines = 0, end_byte = 0;
  for (const text::Line& line : laid) {
    if (depth > 0 && line.bottom / double(text::kUnits) > depth + 0.5) break;
    end_byte = line.end_byte;
    ++lines;
  }
  if (codepointsFitted) {
    size_t units = to_utf16(std::string_view(placed.text).substr(0, size_t(end_byte))).size();
    // Trailing blanks left out of the layout still count as fitted.
    size_t total = length < 0 ? wcslen16(string) : size_t(length);
    *codepointsFitted = INT(size_t(lines) == laid.size() ? total : units);
  }
  if (linesFilled) *linesFilled = lines;
  return Ok;
}
