// DrawTextW: one or more lines of text in a rectangle, laid out with pango.
#include <pango/pangocairo.h>

#include "gdiplus/font_config.h"

#include <algorithm>
#include <string>

#include <platform/utf.h>

#include "gdi/gdi_state.h"

using namespace platform::gdi;

namespace {

struct Prepared {
  std::string utf8;
  int underline_start = -1;  // bytes; the character after a lone '&'
  int underline_end = -1;
};

// "&x" underlines x and "&&" is one '&', unless DT_NOPREFIX.
Prepared prepare(std::u16string_view text, UINT format) {
  Prepared p;
  if (format & DT_NOPREFIX) {
    p.utf8 = platform::to_utf8(text);
    return p;
  }
  std::u16string plain;
  size_t underline = std::u16string::npos;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'&' && i + 1 < text.size()) {
      ++i;
      if (text[i] != u'&') underline = plain.size();
    }
    plain += text[i];
  }
  p.utf8 = platform::to_utf8(plain);
  if (underline != std::u16string::npos) {
    p.underline_start = static_cast<int>(platform::to_utf8(plain.substr(0, underline)).size());
    size_t len = (plain[underline] >= 0xD800 && plain[underline] < 0xDC00) ? 2 : 1;
    p.underline_end = static_cast<int>(platform::to_utf8(plain.substr(0, underline + len)).size());
  }
  return p;
}

PangoLayout* make_layout(cairo_t* cr, const Prepared& p, const Font* font, UINT format, int width) {
  // The layer's font set, so GDI text uses the same families as GDI+ text.
  PangoContext* context = pango_font_map_create_context(platform::layer_font_map());
  pango_cairo_update_context(cr, context);
  PangoLayout* layout = pango_layout_new(context);
  g_object_unref(context);
  PangoFontDescription* desc = pango_font_description_new();
  pango_font_description_set_family(desc, font ? font->family.c_str() : "Sans");
  pango_font_description_set_absolute_size(desc, (font ? font->pixel_height : 13) * PANGO_SCALE);
  pango_font_description_set_weight(desc, static_cast<PangoWeight>(font ? font->weight : 400));
  pango_layout_set_font_description(layout, desc);
  pango_font_description_free(desc);
  pango_layout_set_text(layout, p.utf8.data(), static_cast<int>(p.utf8.size()));
  if (p.underline_start >= 0) {
    PangoAttrList* attrs = pango_attr_list_new();
    PangoAttribute* a = pango_attr_underline_new(PANGO_UNDERLINE_SINGLE);
    a->start_index = p.underline_start;
    a->end_index = p.underline_end;
    pango_attr_list_insert(attrs, a);
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  if (format & DT_SINGLELINE) {
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if ((format & DT_END_ELLIPSIS) && width > 0) {
      pango_layout_set_width(layout, width * PANGO_SCALE);
      pango_layout_set_ellipsize(layout, PANGO_ELLIPSIZE_END);
    }
  } else if ((format & DT_WORDBREAK) && width > 0) {
    pango_layout_set_width(layout, width * PANGO_SCALE);
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
  }
  // Lines line up among themselves; the block is placed in the rectangle below.
  pango_layout_set_alignment(layout, (format & DT_CENTER)  ? PANGO_ALIGN_CENTER
                                     : (format & DT_RIGHT) ? PANGO_ALIGN_RIGHT
                                                           : PANGO_ALIGN_LEFT);
  return layout;
}

}  // namespace

// Returns the height of the text, or with DT_VCENTER / DT_BOTTOM the offset
// from the rectangle's top to the text's bottom; 0 on failure.
int DrawTextW(HDC h, LPCWSTR text, int length, LPRECT rect, UINT format) {
  DeviceContext* d = dc(h);
  if (!d) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  if (!text || !rect) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  size_t n = length < 0 ? platform::wcslen16(text) : static_cast<size_t>(length);
  Prepared p = prepare(std::u16string_view(text, n), format);
  const GdiObject* font = object_of_kind(d->font, ObjectKind::font);

  // Measuring needs a cairo context even when the DC has nothing to draw on.
  cairo_t* cr = (format & DT_CALCRECT) ? nullptr : begin_drawing(*d);
  cairo_surface_t* scratch = nullptr;
  if (!cr) {
    scratch = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 1, 1);
    cr = cairo_create(scratch);
  }
  int width = rect->right - rect->left;
  PangoLayout* layout = make_layout(cr, p, font ? &font->font : nullptr, format, width);
  PangoRectangle ink, logical;
  pango_layout_get_pixel_extents(layout, &ink, &logical);
  int tw = n ? logical.width : 0, th = n ? logical.height : 0;

  int x = rect->left, y = rect->top;
  if (format & DT_CENTER)
    x = rect->left + (width - tw) / 2;
  else if (format & DT_RIGHT)
    x = rect->right - tw;
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - th) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - th;
  }

  if (format & DT_CALCRECT) {
    rect->right = rect->left + tw;
    rect->bottom = rect->top + th;
  } else if (!scratch && n) {
    if (!(format & DT_NOCLIP)) {
      cairo_rectangle(cr, rect->left, rect->top, width, rect->bottom - rect->top);
      cairo_clip(cr);
    }
    if (d->bk_mode == OPAQUE) {
      set_source_colorref(cr, d->bk_color);
      cairo_rectangle(cr, x, y, tw, th);
      cairo_fill(cr);
    }
    set_source_colorref(cr, d->text_color);
    cairo_move_to(cr, x - logical.x, y - logical.y);
    pango_cairo_show_layout(cr, layout);
  }
  g_object_unref(layout);
  cairo_destroy(cr);
  if (scratch) cairo_surface_destroy(scratch);
  return (format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM)) ? y - rect->top + th : th;
}
