// The text module: pango layouts on the layer's font set.
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include "gdiplus/font_config.h"
#include "text/text_module.h"

// Sizes go to pango and come back from it as they are.
static_assert(platform::text::kUnits == PANGO_SCALE);

namespace platform::text {

// Holds one reference to the pango layout, taken in lay_out and dropped in release.
struct Layout {
  PangoLayout* layout;
};

namespace {

// Made once, on first use, and shared by every layout; a failed creation is remembered as null.
// The layer's font set is applied only when the map is a fontconfig one.
PangoFontMap* font_map() {
  static PangoFontMap* map = [] {
    PangoFontMap* m = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    if (m && PANGO_IS_FC_FONT_MAP(m)) pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(m), layer_font_config());
    return m;
  }();
  return map;
}

PangoAlignment alignment(Align a) {
  switch (a) {
    case Align::center: return PANGO_ALIGN_CENTER;
    case Align::right: return PANGO_ALIGN_RIGHT;
    default: return PANGO_ALIGN_LEFT;
  }
}

// Builds a configured PangoLayout and passes it to the caller, who must give it back through
// release. Null comes back only when there is no font map.
Layout* lay_out(const Request& r) {
  PangoFontMap* map = font_map();
  if (!map) return nullptr;
  PangoContext* context = pango_font_map_create_context(map);
  if (r.options) pango_cairo_context_set_font_options(context, r.options);
  if (r.target) pango_cairo_update_context(r.target, context);
  PangoLayout* layout = pango_layout_new(context);
  // The layout keeps its own reference to the context, so ours can go.
  g_object_unref(context);

  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, r.family);
  // An absolute size is in device units and is not scaled by the font resolution: 13 pixels are
  // passed as 13312.
  pango_font_description_set_absolute_size(desc, r.pixel_size * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(r.weight));
  pango_font_description_set_style(desc, r.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);

  // Offsets are bytes of the UTF-8 text, the end exclusive. With a start of 0 or more, a negative
  // end underlines through to the end of the text.
  if (r.underline_start >= 0 || r.strikeout) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (r.underline_start >= 0) {
      PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
      a->start_index = static_cast<guint>(r.underline_start);
      a->end_index = r.underline_end < 0 ? PANGO_ATTR_INDEX_TO_TEXT_END : static_cast<guint>(r.underline_end);
      // The list takes ownership of the attribute, so it is not freed here; the layout then holds
      // its own reference to the list.
      pango_attr_list_insert(attrs, a);
    }
    if (r.strikeout) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_text(layout, r.utf8.data(), static_cast<int>(r.utf8.size()));
  if (r.single_paragraph) pango_layout_set_single_paragraph_mode(layout, TRUE);
  if (r.fit != Fit::none) {
    // The width is already in pango units, so it is not multiplied again: 200 pixels arrive as
    // 204800. With Fit::none no width is set, and lines neither wrap nor get shortened.
    pango_layout_set_width(layout, r.width);
    if (r.fit == Fit::wrap)
      pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    else
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
  }
  pango_layout_set_alignment(layout, alignment(r.align));
  return new Layout{layout};
}

void release(Layout* l) {
  g_object_unref(l->layout);
  delete l;
}

Box extents(const Layout* l) {
  PangoRectangle logical;
  pango_layout_get_extents(l->layout, nullptr, &logical);
  return Box{logical.x, logical.y, logical.width, logical.height};
}

// Replaces whatever `out` held. Even an empty text has one line in pango, so the loop body can run
// before the first advance.
void lines(const Layout* l, std::vector<Line>& out) {
  out.clear();
  PangoLayoutIter* iter = pango_layout_get_iter(l->layout);
  do {
    PangoRectangle line;
    pango_layout_iter_get_line_extents(iter, nullptr, &line);
    PangoLayoutLine* pl = pango_layout_iter_get_line_readonly(iter);
    // The length leaves out the line break: "ab\ncd" gives end bytes 2 and 5, the second line
    // starting at byte 3.
    out.push_back(Line{line.y + line.height, pl->start_index + pl->length});
  } while (pango_layout_iter_next_line(iter));
  pango_layout_iter_free(iter);
}

void show(cairo_t* cr, Layout* l) {
  // The context may have another transformation than the one the text was laid out for; without
  // this the layout would keep metrics made for the old one.
  pango_cairo_update_layout(cr, l->layout);
  pango_cairo_show_layout(cr, l->layout);
}

_PangoFontMap* the_font_map() { return font_map(); }

}  // namespace
}  // namespace platform::text

// The entries are matched by position, so their order must stay that of the fields in Calls. C
// linkage and default visibility let the symbol be found by its plain name.
extern "C" __attribute__((visibility("default"))) const platform::text::Calls platform_text_calls = {
    platform::text::lay_out, platform::text::release, platform::text::extents,
    platform::text::lines,   platform::text::show,    platform::text::the_font_map};
