// Drawing and measuring text in a layout rectangle, through pango.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include <platform/utf.h>

#include "gdiplus/drawing_objects.h"
#include "gdiplus/font_config.h"

using namespace Gdiplus;

namespace platform {
namespace {

// Lines keep a sixth of the em free at both ends, as the platform's default
// format does, so text never touches its rectangle's sides.
constexpr double kLinePadding = 1.0 / 6;

struct GObjectDeleter {
  void operator()(gpointer p) const {
    if (p) g_object_unref(p);
  }
};
using ContextPtr = std::unique_ptr<PangoContext, GObjectDeleter>;
using LayoutPtr = std::unique_ptr<PangoLayout, GObjectDeleter>;

// Text laid out for one draw: the pango layout and where its top-left corner
// goes. For vertical text (u, v) are the layout's own axes: u runs down the
// device, v from `right` leftwards.
struct PlacedText {
  ContextPtr context;
  LayoutPtr layout;
  bool vertical = false;
  double x = 0, y = 0;  // horizontal: the layout's origin in device space
  double right = 0, top = 0, v0 = 0;  // vertical: frame origin and offset across lines
  double width = 0, height = 0;       // the layout's logical size
  bool clip = false;
  RectF clip_rect;
};

PangoFontDescription* font_description(const GpGraphics* g, const GpFont* font) {
  PangoFontDescription* d = pango_font_description_new();
  pango_font_description_set_family(d, font->family.c_str());
  double px = units_to_pixels(g, font->unit, font->size);
  pango_font_description_set_absolute_size(d, std::clamp(px, 0.5, 10000.0) * PANGO_SCALE);
  pango_font_description_set_weight(d, (font->style & FontStyleBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_style(d, (font->style & FontStyleItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  return d;
}

PangoAttrList* decorations(const GpFont* font) {
  PangoAttrList* list = pango_attr_list_new();
  if (font->style & FontStyleUnderline) pango_attr_list_insert(list, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
  if (font->style & FontStyleStrikeout) pango_attr_list_insert(list, pango_attr_strikethrough_new(TRUE));
  return list;
}

double aligned(StringAlignment a, double start, double room, double size) {
  switch (a) {
    case StringAlignmentCenter: return start + (room - size) / 2;
    case StringAlignmentFar: return start + room - size;
    default: return start;
  }
}

bool place_text(const GpGraphics* g, std::string text, const GpFont* font, const RectF& rect,
                const GpStringFormat* format, PlacedText& out) {
  int flags = format ? format->flags : 0;
  StringAlignment align = format ? format->align : StringAlignmentNear;
  StringAlignment line_align = format ? format->line_align : StringAlignmentNear;
  // Trailing blanks take no room unless the format asks for them.
  if (!(flags & StringFormatFlagsMeasureTrailingSpaces)) {
    size_t end = text.find_last_not_of(" \t");
    text.erase(end == std::string::npos ? 0 : end + 1);
  }
  out.vertical = (flags & StringFormatFlagsDirectionVertical) != 0;
  out.context.reset(pango_font_map_create_context(layer_font_map()));
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
  cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_SLIGHT);
  cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
  pango_cairo_context_set_font_options(out.context.get(), options);
  cairo_font_options_destroy(options);
  out.layout.reset(pango_layout_new(out.context.get()));
  PangoLayout* layout = out.layout.get();

  PangoFontDescription* desc = font_description(g, font);
  double em = pango_font_description_get_size(desc) / double(PANGO_SCALE);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  PangoAttrList* attrs = decorations(font);
  pango_layout_set_attributes(layout, attrs);
  pango_attr_list_unref(attrs);
  pango_layout_set_text(layout, text.c_str(), int(text.size()));

  // Along the lines and across them, in the text's own direction.
  double line_room = out.vertical ? rect.Height : rect.Width;
  double depth_room = out.vertical ? rect.Width : rect.Height;
  double pad = em * kLinePadding;
  bool wrap = line_room > 0 && !(flags & StringFormatFlagsNoWrap);
  double usable = std::max(1.0, line_room - 2 * pad);
  if (wrap) {
    pango_layout_set_width(layout, int(std::min(usable, 1e6) * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_alignment(layout, align == StringAlignmentCenter ? PANGO_ALIGN_CENTER
                                       : align == StringAlignmentFar  ? PANGO_ALIGN_RIGHT
                                                                      : PANGO_ALIGN_LEFT);
  }
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  out.width = logical.width / double(PANGO_SCALE);
  out.height = logical.height / double(PANGO_SCALE);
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
  return true;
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
  if (!place_text(graphics, text_of(string, length), font, *layoutRect, stringFormat, placed)) return GenericError;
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
  pango_cairo_update_layout(cr, placed.layout.get());
  pango_cairo_show_layout(cr, placed.layout.get());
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
  std::string text = text_of(string, length);
  PlacedText placed;
  if (!place_text(graphics, text, font, *layoutRect, stringFormat, placed)) return GenericError;
  *boundingBox = placed_bounds(placed);
  // The lines that fit whole across the rectangle (all of them without a
  // depth), and the UTF-16 units of text they hold.
  const bool vertical = placed.vertical;
  double depth = vertical ? layoutRect->Width : layoutRect->Height;
  int lines = 0, end_byte = 0;
  PangoLayoutIter* iter = pango_layout_get_iter(placed.layout.get());
  do {
    PangoRectangle line;
    pango_layout_iter_get_line_extents(iter, nullptr, &line);
    if (depth > 0 && (line.y + line.height) / double(PANGO_SCALE) > depth + 0.5) break;
    PangoLayoutLine* l = pango_layout_iter_get_line_readonly(iter);
    end_byte = l->start_index + l->length;
    ++lines;
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
  if (codepointsFitted) {
    const char* laid = pango_layout_get_text(placed.layout.get());
    size_t units = to_utf16(std::string_view(laid, size_t(end_byte))).size();
    // Trailing blanks left out of the layout still count as fitted.
    size_t total = length < 0 ? wcslen16(string) : size_t(length);
    *codepointsFitted = INT(lines == pango_layout_get_line_count(placed.layout.get()) ? total : units);
  }
  if (linesFilled) *linesFilled = lines;
  return Ok;
}
